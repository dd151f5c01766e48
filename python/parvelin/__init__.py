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
floating type, complex for the coherences): a 1-D array is one coordinate,
a 2-D array has one observation a row and one coordinate a column, and row i
of x is paired with row i of y. Results are numpy.longdouble, the 80-bit type
of the computation on x86-64 Linux, bit for bit what parvelin-cli prints for
the same numbers; beyond 2000 rows the large-sample paths take over, as in
the tool (to at least 13 significant digits of the exact value).

A measure is 0 where a side's variance falls below 1e-5, the statistics'
rule; where the side is not constant, a RuntimeWarning says so (as the tool's
note does): divide data in small units by their standard deviation first.

Non-finite values and samples of the wrong shape raise ValueError; a
floating-point error of the computation raises FloatingPointError with the
tool's message ("Division by zero", "Invalid floating point operation",
"Floating point overflow"). Computations release the GIL, so threads compute
at once, and Ctrl-C stops a long one with KeyboardInterrupt.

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


def distance_correlation_sqr(x, y):
    """The squared distance correlation of x and y (numpy.longdouble).

    Szekely's V-statistic ratio, from 0 to 1: it tends to 0 for independent
    samples as they grow, and is 1 where y is x shifted, rotated and scaled;
    0 where a distance variance falls below 1e-5. parvelin-cli's distCorr,
    bit for bit.
    """
    X, Y = _real_sample(x, y)
    return _analyze(X, Y, "distance", _parameters(2, 1, 1))[0][0]


def bias_corrected_distance_correlation_sqr(x, y):
    """The bias-corrected distance correlation R* of x and y
    (numpy.longdouble), Szekely and Rizzo's unbiased estimator of the squared
    distance correlation (energy's bcdcor): the U-centred distance matrices'
    inner product over the root of their norms' product, from -1 to 1; 0
    where a U-centred variance falls below 1e-5. At least 4 observations.
    parvelin-cli's bcDistCorr, bit for bit.
    """
    X, Y = _real_sample(x, y, _U_CENTRED_TAKE_REAL)
    return _analyze(X, Y, "bias-corrected", _parameters(2, 1, 1))[0][0]


def partial_distance_correlation(x, y, z):
    """The partial distance correlation of x and y given z (numpy.longdouble),
    as energy's pdcor defines it: (R*xy - R*xz R*yz) / sqrt((1 - R*xz**2)(1 -
    R*yz**2)) of the bias-corrected correlations, and 0 where that
    denominator vanishes (z explains x or y entirely). z is a real sample of
    the same rows; at least 4 observations. parvelin-cli's partialDistCorr
    with --given, bit for bit.
    """
    X, Y = _real_sample(x, y, _U_CENTRED_TAKE_REAL)
    return _analyze(X, Y, "partial", _parameters(2, 1, 1), given=_given(z, X))[0][0]


def similarity_correlation(x, y, alpha=2, sx=1, sy=1):
    """The similarity correlation of x and y at exponent alpha and scales sx,
    sy (numpy.longdouble): the normalised inner product of the centred
    matrices of exp(-distance**alpha / s). parvelin-cli's simCorr, bit for bit.

    Numbers given as Python floats are the nearest doubles (0.1 is not the
    tool's --sx 0.1); pass numpy.longdouble("0.1") for the 80-bit value.
    """
    X, Y = _real_sample(x, y)
    return _analyze(X, Y, "similarity", _parameters(alpha, sx, sy))[0][0]


def distance_coherence(x, y):
    """The distance coherence of two complex samples: a Coherence (total,
    real, imaginary), parvelin-cli's distCohTot, distCohRe and distCohIm.
    Real input counts as complex with imaginary parts 0."""
    X, Y = _complex_sample(x, y)
    return Coherence(*_analyze(X, Y, "distance", _parameters(2, 1, 1))[0])


def similarity_coherence(x, y, alpha=2, sx=1, sy=1):
    """The similarity coherence of two complex samples at exponent alpha and
    scales sx, sy: a Coherence (total, real, imaginary), parvelin-cli's
    simCohTot, simCohRe and simCohIm."""
    X, Y = _complex_sample(x, y)
    return Coherence(*_analyze(X, Y, "similarity", _parameters(alpha, sx, sy))[0])


def fit_scales(x, y, alpha=2):
    """Fits the scales sx and sy of the similarity measure at exponent alpha
    as parvelin-cli's --fit does, for real or (if either sample is complex)
    complex samples; returns a ScaleFit, whose value is the fitted correlation
    or total coherence."""
    X, Y = _sample(x, y)
    return _analyze(X, Y, "similarity", _parameters(alpha, 1, 1), fit=True)[2]


def independence_test(
    x,
    y,
    measure="distance",
    permutations=None,
    seed=None,
    test="permutation",
    fit=False,
    alpha=2,
    sx=None,
    sy=None,
    given=None,
):
    """Tests the independence of x and y: an IndependenceTest with the
    statistic and its p-value, the same p-value as parvelin-cli's
    --permutations with the same --seed, or as its --test t or chi-square.

    measure: "distance", "bias-corrected" (R*, real samples of at least 4
    rows), "partial" (R* of x and y given the real sample given, which it
    needs) or "similarity" (at alpha, sx and sy, default 1, or with fit=True
    at scales fitted anew to every permuted sample, so that the p-value stays
    valid); complex samples test the coherence;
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
    if measure not in ("distance", "bias-corrected", "partial", "similarity"):
        raise ValueError(f'measure: "{measure}" is none of distance, bias-corrected, partial and similarity')
    if test not in ("permutation", "t", "chi-square"):
        raise ValueError(f'test: "{test}" is none of permutation, t and chi-square')
    if (measure == "partial") != (given is not None):
        raise ValueError(
            "measure partial removes given from x and y; pass given=z"
            if given is None
            else "given is z of the partial measure; pass measure=\"partial\""
        )
    if fit and measure != "similarity":
        raise ValueError(f"fit fits the similarity measure; measure {measure} excludes it")
    if fit and (sx is not None or sy is not None):
        raise ValueError("fit finds the scales itself; it excludes sx and sy")
    if test != "permutation":
        if measure != "bias-corrected":
            raise ValueError(f'test "{test}" tests the bias-corrected measure; pass measure="bias-corrected"')
        if permutations is not None or seed is not None:
            raise ValueError(f'test "{test}" draws no permutations; drop permutations and seed, or use '
                             'test="permutation"')
        permutations = 0
    else:
        permutations = _whole("permutations", 999 if permutations is None else permutations, 1, MAX_PERMUTATIONS)
        seed = secrets.randbits(32) if seed is None else _whole("seed", seed, 0, 2**32 - 1)
    X, Y = _real_sample(x, y, _U_CENTRED_TAKE_REAL) if measure in ("bias-corrected", "partial") else _sample(x, y)
    (rows, p), q = X[0].shape, Y[0].shape[1]
    if _core.permutation_test_too_large(measure, bool(fit), permutations, rows, p, q, X[1] is not None):
        raise ValueError(
            f"permutations: the sample has {rows} rows; a permutation test keeps N×N matrices "
            f"in memory and takes at most {MAX_PERMUTATION_ROWS}"
        )
    parameters = _parameters(alpha, 1 if sx is None else sx, 1 if sy is None else sy)
    z = _given(given, X) if measure == "partial" else None
    values, pvalues, fitted = _analyze(
        X, Y, measure, parameters, bool(fit), permutations, seed or 0, given=z, test=test
    )
    complex_ = X[1] is not None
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


def _analyze(X, Y, kind, parameters, fit=False, permutations=0, seed=0, given=None, test="permutation"):
    """The values, p-values and ScaleFit of the analysis of the tool's stats
    command; a measure that is 0 by the variance threshold, although the side
    is not constant, or the partial measure's 0 by its definition, is warned
    of as the tool notes it."""
    values, pvalues, fitted, guarded, explained = _core.analyze(
        X[0], X[1], Y[0], Y[1], given, kind, parameters, fit, permutations, seed, test
    )
    for name, variance_kind, side, variance, threshold, standardized in guarded:
        side = "xy"[side]
        bound = "threshold 1e-05"
        if standardized is not None:
            variance_kind = "bias-corrected distance"
            bound = f"threshold {threshold[0]} (1e-05 times the square of its mean distance)"
        if standardized is not None and (standardized[0][0] <= 0 or standardized[0][0] < standardized[1][0]):
            remedy = (
                "its distances are nearly sums of one length per observation (as when all its observations "
                "but one are equal), which the U-centring removes whatever the units"
            )
        elif standardized is not None:
            remedy = (
                "its coordinates' units lie so far apart that the largest hide the rest; divide each coordinate "
                "by its standard deviation first"
            )
        elif variance_kind != "similarity":
            remedy = "its units are probably too small; divide each coordinate by its standard deviation first"
        else:
            remedy = (
                f"the scale s{side} does not tell its observations apart at this exponent; fit_scales "
                "finds one that does"
            )
        warnings.warn(
            f"{name} is 0 because the {variance_kind} variance of {side}, {variance[0]}, is below the "
            f"{bound}, although {side} is not constant: {remedy}",
            RuntimeWarning,
            stacklevel=3,
        )
    for side, correlation in explained:
        pair = "xz" if side == 0 else "yz"
        warnings.warn(
            f"partialDistCorr is 0 by its definition: z explains {'xy'[side]} entirely (R*{pair} = "
            f"{correlation[0]}), so the denominator (1 - R*xz**2)(1 - R*yz**2) vanishes",
            RuntimeWarning,
            stacklevel=3,
        )
    return values, pvalues, _scale_fit(fitted)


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


def _sample(x, y):
    """Both sides complex if either is, else both real."""
    if np.iscomplexobj(np.asarray(x)) or np.iscomplexobj(np.asarray(y)):
        return _complex_sample(x, y)
    return _real_sample(x, y)


_COHERENCES_TAKE_COMPLEX = "distance_coherence and similarity_coherence take complex samples"
_U_CENTRED_TAKE_REAL = "the bias-corrected and the partial measure take real samples"


def _real_sample(x, y, complex_note=_COHERENCES_TAKE_COMPLEX):
    X = (_side(x, "x", np.longdouble, complex_note), None)
    Y = (_side(y, "y", np.longdouble, complex_note), None)
    _check_pair(X[0], Y[0])
    return X, Y


def _complex_sample(x, y):
    X = _parts(_side(x, "x", np.clongdouble))
    Y = _parts(_side(y, "y", np.clongdouble))
    _check_pair(X[0], Y[0])
    return X, Y


def _parts(values):
    return np.ascontiguousarray(values.real), np.ascontiguousarray(values.imag)


def _side(values, name, dtype, complex_note=_COHERENCES_TAKE_COMPLEX):
    """A copy of the side as rows by columns of dtype: the computation reads it
    without the GIL, while other threads could change the caller's array."""
    given = np.asarray(values)
    if given.dtype.kind not in "biufc":
        raise TypeError(f"{name}: an array of numbers is needed, not of {given.dtype}")
    if given.dtype.kind == "c" and dtype is np.longdouble:
        raise ValueError(f"{name} is complex: {complex_note}")
    if given.ndim not in (1, 2):
        raise ValueError(
            f"{name}: an array of shape {given.shape} is no sample; a 1-D array is one coordinate, "
            "a 2-D array has an observation a row and a coordinate a column"
        )
    side = np.array(given, dtype=dtype, order="C", copy=True)
    bad = np.argwhere(~np.isfinite(side))
    if bad.size:
        index = ", ".join(str(i) for i in bad[0])
        raise ValueError(f'{name}[{index}]: "{given[tuple(bad[0])]}" is not a finite number')
    if side.ndim == 1:
        side = side.reshape(-1, 1)
    if side.shape[1] == 0:
        raise ValueError(f"{name}: {side.shape[0]} rows but no coordinates")
    return side


def _given(z, X):
    """z of the partial measure, a real sample of x's rows."""
    Z = _side(z, "given", np.longdouble, _U_CENTRED_TAKE_REAL)
    if Z.shape[0] != X[0].shape[0]:
        raise ValueError(
            f"x has {X[0].shape[0]} rows, but given has {Z.shape[0]}; rows are observations, paired by their index"
        )
    return Z


def _check_pair(x, y):
    if x.shape[0] != y.shape[0]:
        raise ValueError(
            f"x has {x.shape[0]} rows, but y has {y.shape[0]}; rows are observations, paired by their index"
        )
    if x.shape[0] < 2:
        rows = "1 row" if x.shape[0] == 1 else f"{x.shape[0]} rows"
        raise ValueError(f"{rows} of numbers; at least 2 observations are needed")
