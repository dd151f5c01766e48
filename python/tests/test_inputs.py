"""Every kind of array-like a numpy user holds is taken as the same numbers;
what is no sample, or no number, is refused with a message that says so."""

import re
import subprocess
import sys
import warnings

import numpy as np
import pytest

import parvelin
from conftest import same_bits

# Small whole numbers, so that every kind below holds them exactly.
X = np.array([0, 3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5], dtype=np.longdouble)
Y = np.array([2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5], dtype=np.longdouble)

KINDS = {
    "list": lambda a: [int(v) for v in a],
    "tuple of floats": lambda a: tuple(float(v) for v in a),
    "float64": lambda a: a.astype(np.float64),
    "float32": lambda a: a.astype(np.float32),
    "int64": lambda a: a.astype(np.int64),
    "int8": lambda a: a.astype(np.int8),
    "uint16": lambda a: a.astype(np.uint16),
    "column": lambda a: a.reshape(-1, 1),
    "fortran column": lambda a: np.asfortranarray(a.reshape(-1, 1)),
    "strided": lambda a: np.repeat(a, 2)[::2],
    "list of rows": lambda a: [[float(v)] for v in a],
    "masked array, nothing masked": lambda a: np.ma.masked_array(a, mask=False),
}


@pytest.mark.parametrize("kind", KINDS)
def test_array_kinds_are_the_same_numbers(kind):
    convert = KINDS[kind]
    assert same_bits(parvelin.distance_correlation_sqr(convert(X), convert(Y)),
                     parvelin.distance_correlation_sqr(X, Y))
    assert same_bits(parvelin.similarity_correlation(convert(X), convert(Y), alpha=1),
                     parvelin.similarity_correlation(X, Y, alpha=1))


def test_the_caller_may_change_the_array_once_the_call_returned():
    x = X.copy()
    before = parvelin.distance_correlation_sqr(x, Y)
    x[0] = 100
    assert same_bits(parvelin.distance_correlation_sqr(X, Y), before)


@pytest.mark.parametrize("kind", [np.complex64, np.complex128, np.clongdouble, list])
def test_complex_kinds_are_the_same_numbers(kind):
    z = X + 1j * Y
    w = z**2
    reference = parvelin.distance_coherence(z.astype(np.clongdouble), w.astype(np.clongdouble))
    if kind is list:
        got = parvelin.distance_coherence(list(z), list(w))
    else:
        got = parvelin.distance_coherence(z.astype(kind), w.astype(kind))
    assert all(same_bits(a, b) for a, b in zip(got, reference))
    assert got._fields == ("total", "real", "imaginary")


def test_real_input_to_a_coherence_has_imaginary_parts_zero():
    got = parvelin.similarity_coherence(X, Y)
    assert all(same_bits(a, b) for a, b in zip(got, parvelin.similarity_coherence(X + 0j, Y + 0j)))


def test_columns_are_coordinates_and_rows_observations():
    xy = np.column_stack([X, Y])
    swapped = np.column_stack([Y, X])
    assert same_bits(parvelin.distance_correlation_sqr(xy, X), parvelin.distance_correlation_sqr(swapped, X))
    assert not same_bits(parvelin.distance_correlation_sqr(xy, X), parvelin.distance_correlation_sqr(Y, X))


def test_either_side_complex_makes_the_test_and_fit_complex():
    z = X + 1j * Y
    test = parvelin.independence_test(z, X, permutations=9, seed=1)
    assert test.coherence is not None and same_bits(test.statistic, parvelin.distance_coherence(z, X).total)
    assert parvelin.independence_test(X, Y, permutations=9, seed=1).coherence is None


with_nan = X.copy()
with_nan[2] = np.nan
with_inf = np.column_stack([Y, Y])
with_inf[1, 1] = -np.inf

# One row beyond a permutation test on stored N×N matrices; only the sorted
# tests take it.
many = np.zeros(parvelin.MAX_PERMUTATION_ROWS + 1)
TOO_LARGE = ("permutations: the sample has 4001 rows; a permutation test keeps N×N matrices in memory and takes "
             "at most 4000")

ERRORS = [
    ("nan", lambda: parvelin.distance_correlation_sqr(with_nan, Y), ValueError,
     'x[2]: "nan" is not a finite number'),
    ("infinity", lambda: parvelin.similarity_correlation(X, with_inf), ValueError,
     'y[1, 1]: "-inf" is not a finite number'),
    ("complex infinity", lambda: parvelin.distance_coherence(X, Y + 1j * with_nan), ValueError,
     'y[2]: "(nan+nanj)" is not a finite number'),
    ("rows differ", lambda: parvelin.distance_correlation_sqr(X, Y[:-1]), ValueError,
     "x has 12 rows, but y has 11; rows are observations, paired by their index"),
    ("one row", lambda: parvelin.distance_correlation_sqr(X[:1], Y[:1]), ValueError,
     "1 row of numbers; at least 2 observations are needed"),
    ("no coordinates", lambda: parvelin.distance_correlation_sqr(np.zeros((12, 0)), Y), ValueError,
     "x: 12 rows but no coordinates"),
    ("three dimensions", lambda: parvelin.distance_correlation_sqr(np.zeros((12, 1, 1)), Y), ValueError,
     "x: an array of shape (12, 1, 1) is no sample"),
    ("a number", lambda: parvelin.distance_correlation_sqr(3, Y), ValueError, "x: an array of shape () is no sample"),
    ("complex to a correlation", lambda: parvelin.distance_correlation_sqr(X + 1j, Y), ValueError,
     "x is complex: distance_coherence and similarity_coherence take complex samples"),
    ("text", lambda: parvelin.distance_correlation_sqr(X.astype(str), Y), TypeError,
     "x: an array of numbers is needed"),
    ("alpha nan", lambda: parvelin.similarity_correlation(X, Y, alpha=float("nan")), ValueError,
     'alpha: "nan" is not a finite number'),
    ("scale as text", lambda: parvelin.similarity_correlation(X, Y, sx="1"), TypeError,
     "sx: a real number is needed, not str"),
    ("no permutations", lambda: parvelin.independence_test(X, Y, permutations=0), ValueError,
     'permutations: "0" is not a whole number from 1 to 1000000'),
    ("seed too large", lambda: parvelin.independence_test(X, Y, seed=2**32), ValueError,
     'seed: "4294967296" is not a whole number from 0 to 4294967295'),
    ("seed not whole", lambda: parvelin.independence_test(X, Y, seed=1.5), TypeError,
     "seed: a whole number is needed, not float"),
    ("unknown measure", lambda: parvelin.independence_test(X, Y, measure="pearson"), ValueError,
     'measure: "pearson" is none of distance, bias-corrected, partial and similarity'),
    ("unknown test", lambda: parvelin.independence_test(X, Y, test="f"), ValueError,
     'test: "f" is none of permutation, t and chi-square'),
    ("t of the distance measure", lambda: parvelin.independence_test(X, Y, test="t"), ValueError,
     'test "t" tests the bias-corrected measure; pass measure="bias-corrected"'),
    ("chi-square with permutations",
     lambda: parvelin.independence_test(X, Y, measure="bias-corrected", test="chi-square", permutations=9),
     ValueError, 'test "chi-square" draws no permutations; drop permutations and seed, or use test="permutation"'),
    ("partial without z", lambda: parvelin.independence_test(X, Y, measure="partial"), ValueError,
     "measure partial removes given from x and y; pass given=z"),
    ("z without partial", lambda: parvelin.independence_test(X, Y, given=X), ValueError,
     'given is z of the partial measure; pass measure="partial"'),
    ("z rows differ", lambda: parvelin.partial_distance_correlation(X, Y, X[:-1]), ValueError,
     "x has 12 rows, but given has 11; rows are observations, paired by their index"),
    ("complex to R*", lambda: parvelin.bias_corrected_distance_correlation_sqr(X + 1j, Y), ValueError,
     "x is complex: the bias-corrected and the partial measure take real samples"),
    ("complex z", lambda: parvelin.partial_distance_correlation(X, Y, X + 1j), ValueError,
     "given is complex: the bias-corrected and the partial measure take real samples"),
    ("three rows for R*", lambda: parvelin.bias_corrected_distance_correlation_sqr(X[:3], Y[:3]), ValueError,
     "the bias-corrected and partial distance correlations need at least 4 observations; the sample has 3"),
    ("fit of distance", lambda: parvelin.independence_test(X, Y, fit=True), ValueError,
     "fit fits the similarity measure; measure distance excludes it"),
    ("fit and scales", lambda: parvelin.independence_test(X, Y, measure="similarity", fit=True, sx=2), ValueError,
     "fit finds the scales itself; it excludes sx and sy"),
    ("scale of the distance measure", lambda: parvelin.independence_test(X, Y, sx=2), ValueError,
     'sx is a parameter of the similarity measure; measure distance has none: drop sx, or pass '
     'measure="similarity"'),
    ("exponent of R*", lambda: parvelin.independence_test(X, Y, measure="bias-corrected", alpha=1), ValueError,
     "alpha is a parameter of the similarity measure; measure bias-corrected has none"),
    ("masked values", lambda: parvelin.distance_correlation_sqr(X, np.ma.masked_array(Y, mask=Y == 8)), ValueError,
     "y is a masked array with masked values, whose mask the measures cannot keep: remove the masked "
     "observations from every side first"),
    ("no threads", lambda: parvelin.distance_correlation_sqr(X, Y, threads=0), ValueError,
     'threads: "0" is not a whole number from 1 to 256'),
    ("threads not whole", lambda: parvelin.fit_scales(X, Y, threads=2.0), TypeError,
     "threads: a whole number is needed, not float"),
    # A view of one number: only the copy that the computation reads is
    # larger than any memory.
    ("too large for the memory", lambda: parvelin.distance_correlation_sqr(np.broadcast_to(0.5, (2 * 10**9, 10**4)), Y),
     MemoryError, "x: 2000000000 rows of 10000 coordinates as 80-bit numbers take 291.0 TiB, more than the memory "
     "holds"),
    ("similarity test too large", lambda: parvelin.independence_test(many, many, measure="similarity"), ValueError,
     TOO_LARGE),
    ("two coordinates test too large", lambda: parvelin.independence_test(np.column_stack([many, many]), many),
     ValueError, TOO_LARGE),
    ("complex test too large", lambda: parvelin.independence_test(many + 1j, many), ValueError, TOO_LARGE),
    ("partial test too large", lambda: parvelin.independence_test(many, many, measure="partial", given=many),
     ValueError, TOO_LARGE),
]


@pytest.mark.parametrize("call, error, message", [c[1:] for c in ERRORS], ids=[c[0] for c in ERRORS])
def test_what_is_no_sample_is_refused(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert message in str(raised.value)


# The tool's own messages for the same numbers.
@pytest.mark.parametrize("keywords, options", [
    (dict(sx=0), ["--sx", "0"]),
    (dict(alpha=1e5), ["--alpha", "1e5"]),
], ids=["scale 0", "huge exponent"])
def test_floating_point_errors_carry_the_tools_message(tool, keywords, options):
    done = tool.run(X, Y, "--measure", "similarity", *options)
    assert done.returncode == 1
    with pytest.raises(FloatingPointError) as raised:
        parvelin.similarity_correlation(X, Y, **keywords)
    assert done.stderr == f"parvelin-cli: {raised.value}\n"
    with pytest.raises(FloatingPointError, match=str(raised.value)):
        parvelin.independence_test(X, Y, measure="similarity", permutations=9, seed=1, **keywords)


def test_a_measure_zero_by_the_variance_threshold_warns_of_units_and_scales():
    with pytest.warns(RuntimeWarning, match="distCorr is 0 because the distance variance of x, .*, is below the "
                      "threshold 1e-05, although x is not constant"):
        assert parvelin.distance_correlation_sqr(X * 1e-4, Y) == 0
    with pytest.warns(RuntimeWarning, match="its distances are far below the scale, so every similarity is nearly 1; "
                      ".* a smaller sy or fit_scales finds a scale that tells its observations apart"):
        assert parvelin.similarity_correlation(X, Y, sy=1e12) == 0
    constant = np.ones_like(X)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert parvelin.distance_correlation_sqr(constant, Y) == 0


# The bias-corrected and the partial measure say the true cause of their 0.
APART = np.column_stack([np.eye(12)[0] * 1000, np.arange(12) * 1e-3])
U_ZEROS = [
    ("all but one equal", lambda: parvelin.bias_corrected_distance_correlation_sqr(np.eye(12)[0], Y),
     r"bcDistCorr is 0 because the bias-corrected distance variance of x, .*, is below the threshold .* \(1e-05 "
     "times the square of its mean distance\\), although x is not constant: its distances are nearly sums of one "
     "length per observation .*, which the U-centring removes whatever the units"),
    ("units far apart", lambda: parvelin.bias_corrected_distance_correlation_sqr(APART, Y),
     "although x is not constant: its coordinates' units lie so far apart that the largest hide the rest; "
     "divide each coordinate by its standard deviation first"),
    ("partial, all but one equal", lambda: parvelin.partial_distance_correlation(X, np.eye(12)[3], X + Y),
     "partialDistCorr is 0 because the bias-corrected distance variance of y"),
    ("partial, z is x", lambda: parvelin.partial_distance_correlation(X, Y, 2 * X),
     r"partialDistCorr is 0 by its definition: z explains x entirely \(R\*xz = 1.0\), so the denominator"),
]


# Their guard is relative to each side's mean distance: small units are no
# cause of a 0, and change nothing.
def test_the_u_centred_measures_are_the_same_in_any_units():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for factor in (1e-8, 1e-4, 1e4, 1e8):
            assert parvelin.bias_corrected_distance_correlation_sqr(X * factor, Y) == pytest.approx(
                parvelin.bias_corrected_distance_correlation_sqr(X, Y), rel=1e-14)
            assert parvelin.partial_distance_correlation(X, Y * factor, X + Y) == pytest.approx(
                parvelin.partial_distance_correlation(X, Y, X + Y), rel=1e-12)


@pytest.mark.parametrize("call, said", [c[1:] for c in U_ZEROS], ids=[c[0] for c in U_ZEROS])
def test_a_zero_of_the_u_centred_measures_says_why(call, said):
    with pytest.warns(RuntimeWarning, match=said):
        assert call() == 0


# The tool's note and the module's warning of the same zero tell the same
# facts: the measure, the side, its variance and threshold, and the cause;
# only the remedies differ, naming the tool's options or the module's
# arguments.
NOTED = [
    ("distance, small units", lambda: parvelin.distance_correlation_sqr(X * 1e-4, Y),
     (X * 1e-4, Y, "--measure", "distance"), {}),
    ("similarity, scale far above the distances", lambda: parvelin.similarity_correlation(X, Y, sy=1e12),
     (X, Y, "--measure", "similarity", "--sy", "1e12"), {}),
    ("R*, all but one equal", lambda: parvelin.bias_corrected_distance_correlation_sqr(np.eye(12)[0], Y),
     (np.eye(12)[0], Y, "--measure", "bias-corrected"), {}),
    ("R*, units far apart", lambda: parvelin.bias_corrected_distance_correlation_sqr(APART, Y),
     (APART, Y, "--measure", "bias-corrected"), {}),
    ("partial, z is x", lambda: parvelin.partial_distance_correlation(X, Y, 2 * X),
     (X, Y, "--measure", "partial"), {"given": 2 * X}),
]
GUARD = (r"(\w+) is 0 because the ([\w -]+) variance of ([XYxy]), ([^,]+), is below the threshold (\S+).*?, "
         r"although [XYxy] is not constant: ([^;\n]*)")
EXPLAINED = r"(\w+) is 0 by its definition: [Zz] explains ([XYxy]) entirely \(R\*(\w\w) = ([^)]+)\)"


def _facts(text):
    for pattern in (GUARD, EXPLAINED):
        found = re.search(pattern, text)
        if found:
            return [float(v) if k in ("value", "threshold") else v.lower()
                    for k, v in zip(_FACT_KINDS[pattern], found.groups())]
    raise AssertionError(f"no note in {text!r}")


_FACT_KINDS = {GUARD: ("measure", "variance", "side", "value", "threshold", "cause"),
               EXPLAINED: ("measure", "side", "pair", "value")}


@pytest.mark.parametrize("call, options, keywords", [c[1:] for c in NOTED], ids=[c[0] for c in NOTED])
def test_warnings_carry_the_facts_of_the_tools_notes(tool, call, options, keywords):
    done = tool.run(*options, **keywords)
    assert done.returncode == 0, done.stderr
    with pytest.warns(RuntimeWarning) as warned:
        assert call() == 0
    assert len(warned) == 1
    noted, said = _facts(done.stderr), _facts(str(warned[0].message))
    assert [v for v in said if isinstance(v, str)] == [v for v in noted if isinstance(v, str)]
    assert [v for v in said if isinstance(v, float)] == pytest.approx(
        [v for v in noted if isinstance(v, float)], rel=1e-13)


def test_a_computation_beyond_the_memory_says_what_it_could_not_hold(tmp_path):
    """The address space limited to a little more than the process holds:
    the stored distances of 2000 rows of two coordinates exceed it."""
    script = tmp_path / "memory.py"
    script.write_text(
        "import resource\n"
        "import numpy as np\n"
        "import parvelin\n"
        "rng = np.random.default_rng(1)\n"
        "parvelin.distance_correlation_sqr(rng.uniform(size=(600, 2)), rng.uniform(size=600), threads=1)\n"
        "held = int(open('/proc/self/statm').read().split()[0]) * resource.getpagesize()\n"
        "resource.setrlimit(resource.RLIMIT_AS, (held + 40 * 2**20, resource.RLIM_INFINITY))\n"
        "parvelin.distance_correlation_sqr(rng.uniform(size=(2000, 2)), rng.uniform(size=2000), threads=1)\n"
    )
    done = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=120)
    assert done.returncode == 1
    assert done.stderr.endswith(
        "MemoryError: the computation on 2000 rows keeps N×N matrices of 80-bit numbers, 61.0 MiB each, which the "
        "memory could not hold\n"
    ), done.stderr
