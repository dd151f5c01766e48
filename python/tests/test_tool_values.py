"""The module's results are the tool's, bit for bit, for the same numbers:
on the exact path, the large-sample paths beyond 2000 rows, real and complex
samples, the bias-corrected and the partial measure, the scale fit, the
permutation tests and the t and chi-square tests."""

import numpy as np
import pytest

import parvelin
from conftest import same_bits

rng = np.random.default_rng(26)


def dependent(n, p=1, q=1):
    x = rng.uniform(-1, 1, (n, p))
    y = np.sin(3 * x[:, :1]) + rng.uniform(-0.3, 0.3, (n, q))
    return (x[:, 0], y[:, 0]) if p == q == 1 else (x, y)


def complex_pair(n):
    z = rng.uniform(-1, 1, n) + 1j * rng.uniform(-1, 1, n)
    return z, z**2 + 0.2 * (rng.uniform(-1, 1, n) + 1j * rng.uniform(-1, 1, n))


# Long double data whose values no double holds.
thirds = (np.arange(1, 301, dtype=np.longdouble) / 3, np.sqrt(np.arange(300, dtype=np.longdouble)))
one_a_side = dependent(300)
several = dependent(250, 2, 3)
large_one = dependent(2500)
large_several = dependent(2100, 2, 1)
z_pair = complex_pair(200)
large_z = complex_pair(2050)
scales = dict(alpha=np.longdouble(1.5), sx=np.longdouble("0.7"), sy=2)
scale_options = ["--alpha", "1.5", "--sx", "0.7", "--sy", "2"]

CASES = [
    ("distance", parvelin.distance_correlation_sqr, one_a_side, {}, ["--measure", "distance"], ["distCorr"]),
    ("distance, long double", parvelin.distance_correlation_sqr, thirds, {}, ["--measure", "distance"], ["distCorr"]),
    ("distance, 2 by 3", parvelin.distance_correlation_sqr, several, {}, ["--measure", "distance"], ["distCorr"]),
    ("distance, sorted", parvelin.distance_correlation_sqr, large_one, {}, ["--measure", "distance"], ["distCorr"]),
    ("distance, streamed", parvelin.distance_correlation_sqr, large_several, {}, ["--measure", "distance"],
     ["distCorr"]),
    ("similarity", parvelin.similarity_correlation, several, scales, ["--measure", "similarity"] + scale_options,
     ["simCorr"]),
    ("similarity, streamed", parvelin.similarity_correlation, large_several, {}, ["--measure", "similarity"],
     ["simCorr"]),
    ("distance coherence", parvelin.distance_coherence, z_pair, {}, ["--measure", "distance"],
     ["distCohTot", "distCohRe", "distCohIm"]),
    ("similarity coherence", parvelin.similarity_coherence, z_pair, scales,
     ["--measure", "similarity"] + scale_options, ["simCohTot", "simCohRe", "simCohIm"]),
    ("distance coherence, streamed", parvelin.distance_coherence, large_z, {}, ["--measure", "distance"],
     ["distCohTot", "distCohRe", "distCohIm"]),
]


@pytest.mark.parametrize("function, sample, keywords, options, names", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_measures_are_the_tools(tool, function, sample, keywords, options, names):
    expected = tool.results(*sample, *options)
    got = function(*sample, **keywords)
    got = got if isinstance(got, tuple) else (got,)
    assert all(isinstance(v, np.longdouble) for v in got)
    for name, value in zip(names, got):
        assert same_bits(value, expected[name]), (name, value, expected[name])


@pytest.mark.parametrize("sample, total", [(dependent(120), "simCorr"), (complex_pair(80), "simCohTot")],
                         ids=["real", "complex"])
def test_fit_is_the_tools(tool, sample, total):
    report = tool.json(*sample, "--measure", "similarity", "--fit")
    expected = tool.results(*sample, "--measure", "similarity", "--fit")
    fit = parvelin.fit_scales(*sample)
    assert same_bits(fit.sx, expected["sx"]) and same_bits(fit.sy, expected["sy"])
    assert same_bits(fit.log_sx, expected["fit"]["logSx"]) and same_bits(fit.log_sy, expected["fit"]["logSy"])
    assert same_bits(fit.value, expected[total])
    assert fit.evaluations == report["fit"]["evaluations"]


TESTS = [
    ("distance", dependent(150), dict(measure="distance", permutations=199, seed=5),
     ["--measure", "distance", "--permutations", "199", "--seed", "5"], ["distCorr"]),
    # Independent sides, so that the p-value is no bare minimum.
    ("similarity, independent", (rng.uniform(size=120), rng.uniform(size=120)),
     dict(measure="similarity", permutations=299, seed=4294967295, sx=np.longdouble("0.7"), sy=2),
     ["--measure", "similarity", "--permutations", "299", "--seed", "4294967295", "--sx", "0.7", "--sy", "2"],
     ["simCorr"]),
    # The statistic from the sorted path, the test from the stored matrices.
    ("distance beyond 2000 rows", dependent(2100), dict(permutations=9, seed=2),
     ["--measure", "distance", "--permutations", "9", "--seed", "2"], ["distCorr"]),
    # The sorted test keeps no N×N matrices, so it takes more rows than those.
    ("distance beyond the stored matrices' rows", dependent(parvelin.MAX_PERMUTATION_ROWS + 1),
     dict(permutations=9, seed=3), ["--measure", "distance", "--permutations", "9", "--seed", "3"], ["distCorr"]),
    ("distance coherence", complex_pair(100), dict(permutations=99, seed=0),
     ["--measure", "distance", "--permutations", "99", "--seed", "0"], ["distCohTot", "distCohRe", "distCohIm"]),
    ("fitted similarity", (rng.uniform(size=40), rng.uniform(size=40)),
     dict(measure="similarity", fit=True, permutations=9, seed=11),
     ["--measure", "similarity", "--fit", "--permutations", "9", "--seed", "11"], ["simCorr"]),
]


@pytest.mark.parametrize("sample, arguments, options, names", [c[1:] for c in TESTS], ids=[c[0] for c in TESTS])
def test_permutation_test_is_the_tools(tool, sample, arguments, options, names):
    expected = tool.results(*sample, *options)
    test = parvelin.independence_test(*sample, **arguments)
    assert same_bits(test.statistic, expected[names[0]])
    assert same_bits(test.pvalue, expected["pValues"][names[0]])
    if len(names) == 3:
        for name, value, pvalue in zip(names, test.coherence, test.coherence_pvalues):
            assert same_bits(value, expected[name]) and same_bits(pvalue, expected["pValues"][name])
    assert (test.permutations, test.seed) == (arguments["permutations"], arguments["seed"])


def test_a_test_without_seed_reports_the_seed_that_repeats_it():
    x, y = rng.uniform(size=60), rng.uniform(size=60)
    first = parvelin.independence_test(x, y, permutations=99)
    again = parvelin.independence_test(x, y, permutations=99, seed=first.seed)
    assert same_bits(first.pvalue, again.pvalue)


def given_of(sample, q=1):
    """A z of the sample's rows, tied to x, so that removing it matters."""
    x = np.asarray(sample[0]).reshape(len(sample[0]), -1)[:, :1]
    z = x**2 + rng.uniform(-0.5, 0.5, (len(x), q))
    return z if q > 1 else z[:, 0]


U_CASES = [
    ("bias-corrected", one_a_side, None),
    ("bias-corrected, long double", thirds, None),
    ("bias-corrected, 2 by 3", several, None),
    ("bias-corrected, sorted", large_one, None),
    ("bias-corrected, streamed", large_several, None),
    ("partial", one_a_side, given_of(one_a_side)),
    ("partial, 2 by 3 given 2", several, given_of(several, 2)),
    ("partial, sorted", large_one, given_of(large_one)),
    ("partial, streamed", large_several, given_of(large_several)),
]


@pytest.mark.parametrize("sample, z", [c[1:] for c in U_CASES], ids=[c[0] for c in U_CASES])
def test_u_centred_measures_are_the_tools(tool, sample, z):
    if z is None:
        expected = tool.results(*sample, "--measure", "bias-corrected")["bcDistCorr"]
        got = parvelin.bias_corrected_distance_correlation_sqr(*sample)
    else:
        expected = tool.results(*sample, "--measure", "partial", given=z)["partialDistCorr"]
        got = parvelin.partial_distance_correlation(*sample, z)
    assert isinstance(got, np.longdouble)
    assert same_bits(got, expected), (got, expected)


U_TESTS = [
    ("bias-corrected, sorted path", dependent(120), None, dict(measure="bias-corrected", permutations=199, seed=8),
     ["--measure", "bias-corrected", "--permutations", "199", "--seed", "8"], "bcDistCorr"),
    ("bias-corrected beyond the stored matrices' rows", dependent(parvelin.MAX_PERMUTATION_ROWS + 1), None,
     dict(measure="bias-corrected", permutations=9, seed=12),
     ["--measure", "bias-corrected", "--permutations", "9", "--seed", "12"], "bcDistCorr"),
    # Independent sides, so that the p-value is no bare minimum.
    ("bias-corrected, 2 by 2, filtered", (rng.uniform(size=(90, 2)), rng.uniform(size=(90, 2))), None,
     dict(measure="bias-corrected", permutations=199, seed=9),
     ["--measure", "bias-corrected", "--permutations", "199", "--seed", "9"], "bcDistCorr"),
    ("partial", (rng.uniform(size=80), rng.uniform(size=80)), rng.uniform(size=80),
     dict(measure="partial", permutations=199, seed=10),
     ["--measure", "partial", "--permutations", "199", "--seed", "10"], "partialDistCorr"),
    ("t", (rng.uniform(size=60), rng.uniform(size=60)), None, dict(measure="bias-corrected", test="t"),
     ["--measure", "bias-corrected", "--test", "t"], "bcDistCorr"),
    ("chi-square", dependent(60, 2, 1), None, dict(measure="bias-corrected", test="chi-square"),
     ["--measure", "bias-corrected", "--test", "chi-square"], "bcDistCorr"),
]


@pytest.mark.parametrize("sample, z, arguments, options, name", [c[1:] for c in U_TESTS],
                         ids=[c[0] for c in U_TESTS])
def test_tests_of_the_u_centred_measures_are_the_tools(tool, sample, z, arguments, options, name):
    report = tool.json(*sample, *options, given=z)
    expected = tool.results(*sample, *options, given=z)
    test = parvelin.independence_test(*sample, given=z, **arguments)
    assert same_bits(test.statistic, expected[name])
    assert same_bits(test.pvalue, expected["pValues"][name])
    assert test.test == report.get("test", "permutation")
    if test.test == "permutation":
        assert (test.permutations, test.seed) == (report["permutations"], report["permutationSeed"])
    else:
        assert (test.permutations, test.seed) == (0, None)


def test_a_sample_changed_in_place_between_calls_is_computed_anew(tool):
    """Small calls keep their engine's storage, kernels and recent results
    from one call to the next: one value changed in the caller's array makes
    the next call compute afresh."""
    x, y = dependent(60)
    parvelin.similarity_correlation(x, y, sx=0.5)
    parvelin.distance_correlation_sqr(x, y)
    x[7] += 0.25
    expected = tool.results(x, y, "--measure", "distance")["distCorr"]
    assert same_bits(parvelin.distance_correlation_sqr(x, y), expected)
    expected = tool.results(x, y, "--measure", "similarity", "--sx", "0.5")["simCorr"]
    assert same_bits(parvelin.similarity_correlation(x, y, sx=0.5), expected)
