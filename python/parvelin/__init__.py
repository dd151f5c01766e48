"""Distance and similarity correlation in 80-bit extended precision.

The measures of parvelin-cli, computed by the same engine on numpy arrays:

- distance_correlation_sqr(x, y): the squared distance correlation;
- bias_corrected_distance_correlation_sqr(x, y): its unbiased version R*
  (energy's bcdcor), which may be negative;
- partial_distance_correlation(x, y, z): R* of x and y with z removed
  (energy's pdcor);
- similarity_correlation(x, y, alpha=2, sx=1, sy=1): the kernel similarity
  correlation with the similarities exp(-distance**alpha / s);
- distance_coherence(x, y) and similarity_coherence(x, y, ...): the same for
  complex samples, as a Coherence (total, real, imaginary);
- fit_scales(x, y, alpha=2): the scales that maximise the similarity measure;
- independence_test(x, y, ...): a measure and its p-value, by permutations
  or, for R*, by the t or the chi-square test.

Samples are array-likes of numbers (lists, numpy arrays of any integer or
floating type, complex for the coherences, pandas Series and DataFrames): a
1-D array is one coordinate, a 2-D array has one observation a row and one
coordinate a column, and row i of x is paired with row i of y (pandas sides
of different indexes are refused: align them first). Results are numpy.longdouble, the 80-bit type
of the computation on x86-64 Linux, bit for bit what parvelin-cli prints for
the same numbers; beyond 2000 rows the large-sample paths take over, as in
the tool (to at least 13 significant digits of the exact value).

A measure is 0 where a side's variance falls below 1e-5, the statistics'
rule; where the side is not constant, a RuntimeWarning says so and why, as
the tool's note does: divide data in small units by their standard deviation
first, or fit the scales of the similarity measure.

Non-finite values, samples of the wrong shape and masked arrays with masked
values raise ValueError; a floating-point error of the computation raises
FloatingPointError with the tool's message ("Division by zero", "Invalid
floating point operation", "Floating point overflow"); a sample or a
computation too large for the memory raises MemoryError saying how large.

Computations release the GIL, so threads compute at once, and Ctrl-C stops a
long one with KeyboardInterrupt. Every function takes threads=, the number of
threads that share the work (default: all the hardware runs at once); the
results are the same for any. A small computation runs on the calling thread
and takes microseconds beside the statistics; a larger one runs on threads
that the module starts on first use and stops at interpreter exit.

>>> import numpy as np, parvelin
>>> x = np.linspace(0, 1, 1000)
>>> y = x + np.random.default_rng(7).uniform(-0.3, 0.3, 1000)
>>> r = parvelin.distance_correlation_sqr(x, y)         # numpy.longdouble
>>> test = parvelin.independence_test(x, y, permutations=999, seed=1)
>>> test.statistic == r, test.pvalue
(True, 0.001)
"""

import collections
import dataclasses
import numbers
import secrets
import warnings
from typing import Optional

import numpy as np

from . import _core

__version__ = _core.VERSION
__all__ = [
    "Coherence",
    "IndependenceTest",
    "ScaleFit",
    "bias_corrected_distance_correlation_sqr",
    "distance_coherence",
    "distance_correlation_sqr",
    "fit_scales",
    "independence_test",
    "partial_distance_correlation",
    "similarity_coherence",
    "similarity_correlation",
]

#: Beyond this many rows the statistics take the large-sample paths.
LARGE_SAMPLE_ROWS = _core.LARGE_SAMPLE_ROWS
#: The most permutations a test takes.
MAX_PERMUTATIONS = _core.MAX_PERMUTATIONS
#: The most rows a permutation test takes that keeps N x N matrices in memory:
#: every one but the sorted tests of the real distance and bias-corrected
#: measures, one coordinate a side, which take any number of rows.
MAX_PERMUTATION_ROWS = _core.MAX_PERMUTATION_ROWS
#: The most threads a computation is given, as parvelin-cli study's --threads.
MAX_THREADS = _core.MAX_THREADS
#: The measures and the tests of independence_test, as parvelin-cli's
#: --measure and --test name them.
MEASURES = _core.MEASURES
TESTS = _core.TESTS

Coherence = collections.namedtuple("Coherence", "total real imaginary")
Coherence.__doc__ = """A coherence of two complex samples: its total and the shares of the
real and the imaginary part (numpy.longdouble each)."""


@dataclasses.dataclass(frozen=True)
class ScaleFit:
    """The scales fitted by two Hooke-Jeeves searches over their logarithms,
    the first maximising the similarity covariance, the second, from where the
    first ended, the similarity correlation (or the total coherence).

    sx, sy: the fitted scales, e to a multiple of 1/16 (numpy.longdouble);
    log_sx, log_sy: their natural logarithms;
    value: the maximised correlation or total coherence;
    evaluations: objective evaluations of both searches.
    """

    sx: np.longdouble
    sy: np.longdouble
    value: np.longdouble
    evaluations: int
    log_sx: np.longdouble
    log_sy: np.longdouble


@dataclasses.dataclass(frozen=True)
class IndependenceTest:
    """A test of independence, in scipy's convention.

    statistic: the measure of the sample (the total for complex samples), the
    very value the measure's own function returns;
    pvalue: of the permutation test (1 + #{permuted statistic >= observed}) /
    (1 + permutations); of the t or the chi-square test from R* alone;
    permutations, seed: the permutation test's size and the seed it was drawn
    from (the one chosen when none was given), which repeat it exactly; 0 and
    None for the t and the chi-square test;
    measure: "distance", "bias-corrected", "partial" or "similarity";
    coherence, coherence_pvalues: for complex samples, the Coherence of the
    statistic and of the p-values (total, real, imaginary); else None;
    fit: the ScaleFit of the sample when the scales were fitted; else None;
    test: "permutation", "t" or "chi-square".
    """

    statistic: np.longdouble
    pvalue: np.longdouble
    permutations: int
    seed: Optional[int]
    measure: str
    coherence: Optional[Coherence] = None
    coherence_pvalues: Optional[Coherence] = None
    fit: Optional[ScaleFit] = None
    test: str = "permutation"


def distance_correlation_sqr(x, y, threads=None):
    """The squared distance correlation of x and y (numpy.longdouble).

    Szekely's V-statistic ratio, from 0 to 1: it tends to 0 for independent
    samples as they grow, and is 1 where y is x shifted, rotated and scaled;
    0 where a distance variance falls below 1e-5. parvelin-cli's distCorr,
    bit for bit.
    """
    return _analyze(_real_sample(x, y), "distance", _DEFAULTS, threads)[0][0]


def bias_corrected_distance_correlation_sqr(x, y, threads=None):
    """The bias-corrected distance correlation R* of x and y
    (numpy.longdouble), Szekely and Rizzo's unbiased estimator of the squared
    distance correlation (energy's bcdcor): the U-centred distance matrices'
    inner product over the root of their norms' product, from -1 to 1; 0
    where a U-centred variance falls below 1e-5. At least 4 observations.
    parvelin-cli's bcDistCorr, bit for bit.
    """
    return _analyze(_real_sample(x, y, _U_CENTRED_TAKE_REAL), "bias-corrected", _DEFAULTS, threads)[0][0]


def partial_distance_correlation(x, y, z, threads=None):
    """The partial distance correlation of x and y given z (numpy.longdouble),
    as energy's pdcor defines it: (R*xy - R*xz R*yz) / sqrt((1 - R*xz**2)(1 -
    R*yz**2)) of the bias-corrected correlations, and 0 where that
    denominator vanishes (z explains x or y entirely). z is a real sample of
    the same rows; at least 4 observations. parvelin-cli's partialDistCorr
    with --given, bit for bit.
    """
    sample = _real_sample(x, y, _U_CENTRED_TAKE_REAL, z)
    return _analyze(sample, "partial", _DEFAULTS, threads)[0][0]


def similarity_correlation(x, y, alpha=2, sx=1, sy=1, threads=None):
    """The similarity correlation of x and y at exponent alpha and scales sx,
    sy (numpy.longdouble): the normalised inner product of the centred
    matrices of exp(-distance**alpha / s). parvelin-cli's simCorr, bit for bit.

    Numbers given as Python floats are the nearest doubles (0.1 is not the
    tool's --sx 0.1); pass numpy.longdouble("0.1") for the 80-bit value.
    """
    sample = _real_sample(x, y)
    return _analyze(sample, "similarity", _parameters(alpha, sx, sy), threads)[0][0]


def distance_coherence(x, y, threads=None):
    """The distance coherence of two complex samples: a Coherence (total,
    real, imaginary), parvelin-cli's distCohTot, distCohRe and distCohIm.
    Real input counts as complex with imaginary parts 0."""
    return Coherence(*_analyze(_complex_sample(x, y), "distance", _DEFAULTS, threads)[0])


def similarity_coherence(x, y, alpha=2, sx=1, sy=1, threads=None):
    """The similarity coherence of two complex samples at exponent alpha and
    scales sx, sy: a Coherence (total, real, imaginary), parvelin-cli's
    simCohTot, simCohRe and simCohIm."""
    sample = _complex_sample(x, y)
    return Coherence(*_analyze(sample, "similarity", _parameters(alpha, sx, sy), threads)[0])


def fit_scales(x, y, alpha=2, threads=None):
    """Fits the scales sx and sy of the similarity measure at exponent alpha
    as parvelin-cli's --fit does, for real or (if either sample is complex)
    complex samples; returns a ScaleFit, whose value is the fitted correlation
    or total coherence."""
    sample = _sample(x, y)
    return _analyze(sample, "similarity", _parameters(alpha, 1, 1), threads, fit=True)[2]


def independence_test(
    x,
    y,
    measure="distance",
    permutations=None,
    seed=None,
    test="permutation",
    fit=False,
    alpha=None,
    sx=None,
    sy=None,
    given=None,
    threads=None,
):
    """Tests the independence of x and y: an IndependenceTest with the
    statistic and its p-value, the same p-value as parvelin-cli's
    --permutations with the same --seed, or as its --test t or chi-square.

    measure: "distance", "bias-corrected" (R*, real samples of at least 4
    rows), "partial" (R* of x and y given the real sample given, which it
    needs) or "similarity" (at alpha, default 2, and sx and sy, default 1,
    or with fit=True at scales fitted anew to every permuted sample, so that
    the p-value stays valid); complex samples test the coherence; alpha, sx
    and sy are the similarity measure's alone;
    test: "permutation" (default) permutes y's rows; "t" (Szekely and
    Rizzo's t-test) and "chi-square" (Shen, Panda and Vogelstein's) give the
    bias-corrected measure's p-value from R* alone, without permutations;
    permutations: of the permutation test, from 1 to MAX_PERMUTATIONS
    (default 999); the sample may have at most MAX_PERMUTATION_ROWS rows,
    unless the measure is "distance" or "bias-corrected" of one real
    coordinate a side, whose sorted test keeps no N x N matrices;
    seed: of the permutation test, 0 to 2**32 - 1, or None for a fresh one,
    reported in the result.
    """
    for name, value, names in (("measure", measure, MEASURES), ("test", test, TESTS)):
        if value not in names:
            raise ValueError(f'{name}: "{value}" is none of {_listed(names)}')
    drawn = test == "permutation" or permutations is not None
    fault = _core.analysis_fault(
        measure, test, bool(fit), 1 if drawn else 0, seed is not None, given is not None,
        sx is not None or sy is not None,
    )
    if fault is not None:
        raise ValueError(_FAULTS[fault].format(measure=measure, test=test))
    if measure != "similarity":
        for name, value in (("alpha", alpha), ("sx", sx), ("sy", sy)):
            if value is not None:
                raise ValueError(
                    f'{name} is a parameter of the similarity measure; measure {measure} has none: drop {name}, or '
                    'pass measure="similarity"'
                )
    if test != "permutation":
        permutations = 0
    else:
        permutations = _whole("permutations", 999 if permutations is None else permutations, 1, MAX_PERMUTATIONS)
        seed = secrets.randbits(32) if seed is None else _whole("seed", seed, 0, 2**32 - 1)
    if measure in ("bias-corrected", "partial"):
        sample = _real_sample(x, y, _U_CENTRED_TAKE_REAL, given)
    else:
        sample = _sample(x, y)
    parameters = _parameters(2 if alpha is None else alpha, 1 if sx is None else sx, 1 if sy is None else sy)
    values, pvalues, fitted = _analyze(sample, measure, parameters, threads, bool(fit), permutations, seed or 0, test)
    complex_ = sample.complex
    return IndependenceTest(
        statistic=values[0],
        pvalue=pvalues[0],
        permutations=permutations,
        seed=seed,
        measure=measure,
        coherence=Coherence(*values) if complex_ else None,
        coherence_pvalues=Coherence(*pvalues) if complex_ else None,
        fit=fitted,
        test=test,
    )


def _analyze(sample, kind, parameters, threads, fit=False, permutations=0, seed=0, test="permutation"):
    """The values, p-values and ScaleFit of the analysis of the tool's stats
    command; a measure that is 0 by the variance threshold, although the side
    is not constant, or the partial measure's 0 by its definition, is warned
    of as the tool notes it, its remedies in this module's arguments."""
    threads = _HARDWARE_THREADS if threads is None else _whole("threads", threads, 1, MAX_THREADS)
    try:
        values, pvalues, fitted, notes = _core.analyze(
            sample.x, sample.y, sample.z, kind, parameters, fit, permutations, seed, test, threads
        )
    except MemoryError:
        raise MemoryError(_work_memory(sample.rows, permutations)) from None
    except _core.Refused as refused:
        raise ValueError(_refusal(*refused.args, measure=kind, test=test)) from None
    for note in notes:
        warnings.warn(_note(*note), RuntimeWarning, stacklevel=3)
    return values, pvalues, _scale_fit(fitted)


# The faults among the options that the tool refuses too, in this module's
# arguments.
_NO_PERMUTATIONS = 'test "{test}" draws no permutations; drop permutations and seed, or use test="permutation"'
_FAULTS = {
    "fit without similarity": "fit fits the similarity measure; measure {measure} excludes it",
    "fit with scales": "fit finds the scales itself; it excludes sx and sy",
    "seed without permutations": _NO_PERMUTATIONS,
    "partial without z": "measure partial removes given from x and y; pass given=z",
    "z without partial": 'given is z of the partial measure; pass measure="partial"',
    "complex u-centred": "the bias-corrected and the partial measure take real samples",
    "test without bias-corrected": 'test "{test}" tests the bias-corrected measure; pass measure="bias-corrected"',
    "test with permutations": _NO_PERMUTATIONS,
    "permutations needed": "the permutation test needs permutations",
}


def _refusal(kind, fault, rows, needing, measure, test):
    """What the tool refuses of a sample, in this module's arguments: kind,
    fault and rows as the compiled core tells them, needing the measure that
    needs more rows."""
    if kind == "too few rows":
        return (
            f"the bias-corrected and partial distance correlations need at least 4 observations; the sample has "
            f"{rows}"
        )
    if kind == "permutation test too large":
        return (
            f"permutations: the sample has {rows} rows; a permutation test keeps N×N matrices "
            f"in memory and takes at most {MAX_PERMUTATION_ROWS}"
        )
    return _FAULTS[fault].format(measure=measure, test=test)


# Why a side's variance fell below the threshold, as the tool notes it; the
# remedies name this module's arguments. {s} is the side's scale argument.
_STANDARDIZE = "divide each coordinate by its standard deviation first"
_CAUSES = {
    "one length per observation": "its distances are nearly sums of one length per observation (as when all its "
    "observations but one are equal), which the U-centring removes whatever the units",
    "units apart": "its coordinates' units lie so far apart that the largest hide the rest; " + _STANDARDIZE,
    "nearly all equal": "nearly all of its observations are equal",
    "small units": "its units are probably too small; " + _STANDARDIZE,
    "few rows": "the similarity measure's centring leaves nothing to compare with fewer than 4 observations",
    "alpha 0": "with alpha 0 every pair of observations is nearly equally similar",
    "far below the fitted scale": "its distances are far below the fitted scale {s} = {scale}, so every similarity "
    "is nearly 1; the fit found no scale at which x and y depend on each other, as for independent samples",
    "far above the fitted scale": "its distances are far above the fitted scale {s} = {scale}, so nearly every "
    "similarity is 0; the fit found no scale at which x and y depend on each other, as for independent samples",
    "far below the scale": "its distances are far below the scale, so every similarity is nearly 1; its units "
    "are probably too small; " + _STANDARDIZE + ", or a smaller {s} or fit_scales finds a scale that tells its "
    "observations apart",
    "far above the scale": "its distances are far above the scale, so nearly every similarity is 0; a larger {s}, "
    "dividing each coordinate by its standard deviation first, or fit_scales finds a scale that tells its "
    "observations apart",
}


def _note(kind, variable, value, cause, measure, variance, threshold, relative, scale, standardized):
    """The warning of a measure's 0, with the facts of the tool's note."""
    side = "xy"[variable]
    if kind == "explained":
        pair = "xz" if variable == 0 else "yz"
        return (
            f"{measure} is 0 by its definition: z explains {side} entirely (R*{pair} = {value[0]}), so the "
            "denominator (1 - R*xz**2)(1 - R*yz**2) vanishes"
        )
    bound = f"threshold {threshold[0]}"
    if relative:
        bound += f" ({_VARIANCE_THRESHOLD} times the square of its mean distance)"
    said = (
        f"{measure} is 0 because the {variance} variance of {side}, {value[0]}, is below the {bound}, although "
        f"{side} is not constant: "
    )
    return said + _CAUSES[cause].format(s="s" + side, scale=scale[0])


def _listed(names):
    return ", ".join(names[:-1]) + " and " + names[-1]


def _scale_fit(fitted):
    if fitted is None:
        return None
    values, covariance_evaluations, correlation_evaluations = fitted
    sx, sy, log_sx, log_sy, minimum = values
    return ScaleFit(
        sx=sx,
        sy=sy,
        value=-minimum,
        evaluations=covariance_evaluations + correlation_evaluations,
        log_sx=log_sx,
        log_sy=log_sy,
    )


_REAL_BYTES = np.dtype(np.longdouble).itemsize
_HARDWARE_THREADS = _core.HARDWARE_THREADS
_VARIANCE_THRESHOLD = _core.VARIANCE_THRESHOLD[0]


DependencePair = collections.namedtuple("DependencePair", "x y n values pvalues qvalues")
DependencePair.__doc__ = """One pair of a dependence matrix: the names of x and y (y the group's
names joined by commas against a group), the rows n the pair used, and per
measure its value, p-value and adjusted p-value (numpy.longdouble, None
where none)."""


@dataclasses.dataclass(frozen=True)
class DependenceMatrix:
    """The dependence of every pair of columns, or of each column against a
    group, as parvelin-cli matrix computes it.

    names: the columns' names; measures: the measures, in the order given;
    values, pvalues, qvalues: numpy.longdouble arrays of shape (measures,
    columns, columns), NaN on the diagonal and where no value is, or (measures,
    columns) against a group;
    pairs: every DependencePair, best first (by the first tested measure's
    q-value, else by the first measure);
    order: the names in the order of average-linkage clustering on 1 - the
    first measure (against a group: ranked);
    seed: the permutation tests' seed, or None.
    """

    names: list
    measures: tuple
    values: np.ndarray
    pvalues: np.ndarray
    qvalues: np.ndarray
    pairs: list
    order: list
    seed: Optional[int] = None


_MEASURES = ("distance", "bias-corrected", "similarity", "pearson", "spearman")
_ADJUSTMENTS = ("bh", "by", "holm", "bonferroni", "none")


def dependence_matrix(
    x,
    measure="distance",
    test=None,
    adjust="bh",
    against=None,
    names=None,
    permutations=None,
    seed=None,
    alpha=2,
    sx=1,
    sy=1,
    standardize=False,
    threads=None,
):
    """The dependence matrix of the columns of x (a 2-D array, or a pandas
    DataFrame whose column names name them): every pair, or with against (a
    1-D or 2-D array of as many rows) every column against that group, each
    pair's values to the bit those of parvelin-cli stats on that pair.

    measure: one of, or a list of, "distance", "bias-corrected",
    "similarity", "pearson" and "spearman"; test: None, "t" or "chi-square"
    (of the bias-corrected measure), or "permutation" with permutations;
    adjust: "bh" (default), "by", "holm", "bonferroni" or "none", as R's
    p.adjust; NaN values are missing: each pair uses the rows where both are
    present. Returns a DependenceMatrix.
    """
    measures = (measure,) if isinstance(measure, str) else tuple(measure)
    for m in measures:
        if m not in _MEASURES:
            raise ValueError(f'measure: "{m}" is none of {", ".join(_MEASURES)}')
    if len(set(measures)) != len(measures) or not measures:
        raise ValueError("measure: each measure once, at least one")
    if adjust not in _ADJUSTMENTS:
        raise ValueError(f'adjust: "{adjust}" is none of {", ".join(_ADJUSTMENTS)}')
    if test not in (None, "permutation", "t", "chi-square"):
        raise ValueError(f'test: "{test}" is none of permutation, t and chi-square')
    if test in ("t", "chi-square") and "bias-corrected" not in measures:
        raise ValueError(f"test: {test} tests the bias-corrected measure; add it to measure")
    count = 0 if permutations is None else _whole("permutations", permutations, 1, MAX_PERMUTATIONS)
    if test == "permutation" and count == 0:
        raise ValueError("test: permutation needs permutations")
    if count and test in ("t", "chi-square"):
        raise ValueError("permutations: the t and the chi-square test need none")
    threads = _HARDWARE_THREADS if threads is None else _whole("threads", threads, 1, MAX_THREADS)
    if names is None and hasattr(x, "columns"):
        names = [str(c) for c in x.columns]
    values = np.asarray(x, dtype=np.longdouble)
    if values.ndim != 2:
        raise ValueError("x: a two-dimensional array is needed, one column a variable")
    group = None
    if against is not None:
        group = np.asarray(against, dtype=np.longdouble)
        if group.ndim == 1:
            group = group.reshape(-1, 1)
    columns = values.shape[1]
    names = [str(k + 1) for k in range(columns)] if names is None else list(names)
    if len(names) != columns:
        raise ValueError(f"names: {len(names)} names for {columns} columns")
    if against is None and columns < 2:
        raise ValueError("x: at least 2 columns to pair")
    pairs, ranked, order, used_seed = _core.dependence(
        values,
        group,
        list(measures),
        _finite("alpha", alpha),
        _finite("sx", sx),
        _finite("sy", sy),
        bool(standardize),
        test or "permutation",
        count,
        None if seed is None else _whole("seed", seed, 0, 2**32 - 1),
        adjust,
        threads,
    )
    shape = (len(measures), columns) if against is not None else (len(measures), columns, columns)
    tables = [np.full(shape, np.nan, dtype=np.longdouble) for _ in range(3)]
    listed = []
    for px, py, n, measured, p, q in pairs:
        for m in range(len(measures)):
            for table, value in zip(tables, (measured[m], p[m], q[m])):
                if value is None:
                    continue
                if against is not None:
                    table[m, px] = value
                else:
                    table[m, px, py] = table[m, py, px] = value
        listed.append(
            DependencePair(names[px], names[py] if py >= 0 else ",".join(f"y{k + 1}" for k in range(group.shape[1])),
                           n, tuple(measured), tuple(p), tuple(q))
        )
    return DependenceMatrix(
        names=names,
        measures=measures,
        values=tables[0],
        pvalues=tables[1],
        qvalues=tables[2],
        pairs=[listed[k] for k in ranked],
        order=[names[k] for k in order],
        seed=used_seed,
    )


def _parameters(alpha, sx, sy):
    return np.array(
        [_finite("alpha", alpha), _finite("sx", sx), _finite("sy", sy)], dtype=np.longdouble
    )


def _finite(name, value):
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (numbers.Real, np.floating, np.integer)):
        raise TypeError(f"{name}: a real number is needed, not {type(value).__name__}")
    number = np.longdouble(value)
    if not np.isfinite(number):
        raise ValueError(f'{name}: "{value}" is not a finite number')
    return number


def _whole(name, value, first, last):
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (numbers.Integral, np.integer)):
        raise TypeError(f"{name}: a whole number is needed, not {type(value).__name__}")
    if not first <= value <= last:
        raise ValueError(f'{name}: "{value}" is not a whole number from {first} to {last}')
    return int(value)


class _Sample(collections.namedtuple("_Sample", "x y z rows p q complex")):
    """The sides as the computation takes them (x, y, and z or None), and
    the sample's shape."""

    @property
    def shape(self):
        return self.rows, self.p, self.q, self.complex


def _sample(x, y):
    """Both sides complex if either is, else both real."""
    x, y = np.asarray(x), np.asarray(y)
    if np.iscomplexobj(x) or np.iscomplexobj(y):
        return _complex_sample(x, y)
    return _real_sample(x, y)


_COHERENCES_TAKE_COMPLEX = "distance_coherence and similarity_coherence take complex samples"
_U_CENTRED_TAKE_REAL = "the bias-corrected and the partial measure take real samples"


def _real_sample(x, y, complex_note=_COHERENCES_TAKE_COMPLEX, z=None):
    """A real sample; with z, of the partial measure, whose rows are x's."""
    _check_indexes(("x", x), ("y", y), ("given", z))
    X, (rows, p) = _side(x, "x", False, complex_note)
    Y, (rows_y, q) = _side(y, "y", False, complex_note)
    _check_pair(rows, rows_y)
    Z = None
    if z is not None:
        Z, (rows_z, _) = _side(z, "given", False, _U_CENTRED_TAKE_REAL)
        if rows_z != rows:
            raise ValueError(
                f"x has {rows} rows, but given has {rows_z}; rows are observations, paired by their index"
            )
    return _Sample(X, Y, Z, rows, p, q, False)


def _complex_sample(x, y):
    _check_indexes(("x", x), ("y", y))
    X, (rows, p) = _side(x, "x", True)
    Y, (rows_y, q) = _side(y, "y", True)
    _check_pair(rows, rows_y)
    return _Sample(X, Y, None, rows, p, q, True)


def _side(values, name, complex_, complex_note=_COHERENCES_TAKE_COMPLEX):
    """The side as the computation takes it, copied once (it reads it
    without the GIL, while other threads could change the caller's array),
    and its rows and coordinates."""
    if isinstance(values, np.ma.MaskedArray) and np.ma.is_masked(values):
        raise ValueError(
            f"{name} is a masked array with masked values, whose mask the measures cannot keep: remove the "
            "masked observations from every side first (rows are paired by their index), or fill them"
        )
    columns = _pandas_columns(values, name)
    given = np.asarray(values)
    if given.dtype.kind not in "biufc":
        raise TypeError(f"{name}: an array of numbers is needed, not of {given.dtype}")
    if given.dtype.kind == "c" and not complex_:
        raise ValueError(f"{name} is complex: {complex_note}")
    if given.ndim not in (1, 2):
        raise ValueError(
            f"{name}: an array of shape {given.shape} is no sample; a 1-D array is one coordinate, "
            "a 2-D array has an observation a row and a coordinate a column"
        )
    shape = (given.shape[0], 1) if given.ndim == 1 else given.shape
    try:
        side = _core.Side(given.reshape(shape), complex_)
    except MemoryError:
        size = shape[0] * shape[1] * _REAL_BYTES * (2 if complex_ else 1)
        numbers = "80-bit complex numbers" if complex_ else "80-bit numbers"
        raise MemoryError(
            f"{name}: {shape[0]} rows of {shape[1]} coordinates as {numbers} take {_bytes(size)}, more than the "
            "memory holds"
        ) from None
    bad = side.first_non_finite()
    if bad is not None:
        bad = bad[: given.ndim]
        where = f"{name}[{', '.join(str(i) for i in bad)}]"
        if columns is not None:
            where = f"{name}[{bad[0]}, {columns[bad[1]]!r}]" if given.ndim == 2 else f"{where} ({columns[0]!r})"
            if np.isnan(given[bad]):
                raise ValueError(
                    f"{where}: a missing value; drop the rows with one from every side first (rows are paired "
                    "by their position), for example with dropna() on a frame of all sides"
                )
        raise ValueError(f'{where}: "{given[bad]}" is not a finite number')
    if shape[1] == 0:
        raise ValueError(f"{name}: {shape[0]} rows but no coordinates")
    return side, shape


def _is_pandas(values):
    return type(values).__module__.split(".")[0] == "pandas"


def _pandas_columns(values, name):
    """The column names of a pandas DataFrame, or the name of a Series (in a
    list), for the messages; None for anything else. pandas stays optional:
    it is never imported here."""
    if not _is_pandas(values) or not hasattr(values, "dtypes"):
        return None
    if hasattr(values, "columns"):
        for column, dtype in zip(values.columns, values.dtypes):
            if getattr(dtype, "kind", "O") not in "biufc":
                raise TypeError(f"{name}: column {column!r} holds {dtype}, not numbers; select the numeric columns")
        return list(values.columns)
    return [values.name]


def _check_indexes(*sides):
    """pandas aligns by index, the measures pair rows by position: sides of
    pandas with different indexes are refused rather than paired wrongly."""
    named = [(name, side.index) for name, side in sides if side is not None and _is_pandas(side)
             and hasattr(side, "index")]
    for (first, index), (other, other_index) in zip(named, named[1:]):
        if not index.equals(other_index):
            raise ValueError(
                f"{first} and {other} have different indexes, and rows are paired by their position: align them "
                f"first (for example {first}, {other} = {first}.align({other}, join='inner', axis=0))"
            )


def _work_memory(rows, permutations):
    """What a computation that ran out of memory could not hold."""
    if rows <= LARGE_SAMPLE_ROWS or (permutations and rows <= MAX_PERMUTATION_ROWS):
        size = _bytes(rows * rows * _REAL_BYTES)
        return (
            f"the computation on {rows} rows keeps N×N matrices of 80-bit numbers, {size} each, which the memory "
            "could not hold"
        )
    return f"the computation on {rows} rows could not hold its work storage of a few numbers a row in memory"


def _bytes(size):
    units = ("bytes", "KiB", "MiB", "GiB", "TiB")
    power = 0
    while size >= 1024 and power < len(units) - 1:
        size /= 1024
        power += 1
    return f"{size:.0f} bytes" if power == 0 else f"{size:.1f} {units[power]}"


def _check_pair(rows_x, rows_y):
    if rows_x != rows_y:
        raise ValueError(f"x has {rows_x} rows, but y has {rows_y}; rows are observations, paired by their index")
    if rows_x < 2:
        rows = "1 row" if rows_x == 1 else f"{rows_x} rows"
        raise ValueError(f"{rows} of numbers; at least 2 observations are needed")


_DEFAULTS = _parameters(2, 1, 1)
_DEFAULTS.flags.writeable = False
