# Types of the parvelin package, for editors and type checkers.
from typing import Any, NamedTuple, Optional, Union

import numpy as np
import numpy.typing as npt

__version__: str
LARGE_SAMPLE_ROWS: int
MAX_PERMUTATIONS: int
MAX_PERMUTATION_ROWS: int
MAX_THREADS: int

# A sample side: a list, tuple, numpy array (1-D: one coordinate; 2-D: an
# observation a row), pandas Series or DataFrame of numbers.
Sample = Union[npt.ArrayLike, Any]
# Python floats are doubles; numpy.longdouble carries the 80-bit value.
Number = Union[int, float, np.integer, np.floating]

class Coherence(NamedTuple):
    total: np.longdouble
    real: np.longdouble
    imaginary: np.longdouble

class ScaleFit:
    sx: np.longdouble
    sy: np.longdouble
    value: np.longdouble
    evaluations: int
    log_sx: np.longdouble
    log_sy: np.longdouble
    def __init__(
        self,
        sx: np.longdouble,
        sy: np.longdouble,
        value: np.longdouble,
        evaluations: int,
        log_sx: np.longdouble,
        log_sy: np.longdouble,
    ) -> None: ...

class IndependenceTest:
    statistic: np.longdouble
    pvalue: np.longdouble
    permutations: int
    seed: Optional[int]
    measure: str
    coherence: Optional[Coherence]
    coherence_pvalues: Optional[Coherence]
    fit: Optional[ScaleFit]
    test: str
    def __init__(
        self,
        statistic: np.longdouble,
        pvalue: np.longdouble,
        permutations: int,
        seed: Optional[int],
        measure: str,
        coherence: Optional[Coherence] = ...,
        coherence_pvalues: Optional[Coherence] = ...,
        fit: Optional[ScaleFit] = ...,
        test: str = ...,
    ) -> None: ...

def distance_correlation_sqr(x: Sample, y: Sample, threads: Optional[int] = ...) -> np.longdouble: ...
def bias_corrected_distance_correlation_sqr(x: Sample, y: Sample, threads: Optional[int] = ...) -> np.longdouble: ...
def partial_distance_correlation(x: Sample, y: Sample, z: Sample, threads: Optional[int] = ...) -> np.longdouble: ...
def similarity_correlation(
    x: Sample, y: Sample, alpha: Number = ..., sx: Number = ..., sy: Number = ..., threads: Optional[int] = ...
) -> np.longdouble: ...
def distance_coherence(x: Sample, y: Sample, threads: Optional[int] = ...) -> Coherence: ...
def similarity_coherence(
    x: Sample, y: Sample, alpha: Number = ..., sx: Number = ..., sy: Number = ..., threads: Optional[int] = ...
) -> Coherence: ...
def fit_scales(x: Sample, y: Sample, alpha: Number = ..., threads: Optional[int] = ...) -> ScaleFit: ...
def independence_test(
    x: Sample,
    y: Sample,
    measure: str = ...,
    permutations: Optional[int] = ...,
    seed: Optional[int] = ...,
    test: str = ...,
    fit: bool = ...,
    alpha: Optional[Number] = ...,
    sx: Optional[Number] = ...,
    sy: Optional[Number] = ...,
    given: Optional[Sample] = ...,
    threads: Optional[int] = ...,
) -> IndependenceTest: ...
