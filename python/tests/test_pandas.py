"""pandas Series and DataFrames are taken as their values, named in the
messages by their columns; sides of different indexes are refused, since
rows pair by position."""

import numpy as np
import pytest

import parvelin

pd = pytest.importorskip("pandas")

FRAME = pd.DataFrame({"a": [1.0, 2, 3, 4, 6], "b": [2.0, 1, 4, 3, 5], "c": [0.5, 3, 1, 2, 2], "s": list("abcde")})


def test_series_and_frames_give_the_values_of_their_arrays():
    assert parvelin.distance_correlation_sqr(FRAME["a"], FRAME["b"]) == parvelin.distance_correlation_sqr(
        FRAME["a"].to_numpy(), FRAME["b"].to_numpy()
    )
    assert parvelin.partial_distance_correlation(FRAME[["a", "b"]], FRAME["c"], FRAME["b"]) == (
        parvelin.partial_distance_correlation(FRAME[["a", "b"]].to_numpy(), FRAME["c"].to_numpy(),
                                              FRAME["b"].to_numpy())
    )


@pytest.mark.parametrize(
    "x, y, error, message",
    [
        (FRAME, FRAME["a"], TypeError, "x: column 's' holds object, not numbers"),
        (FRAME["a"], FRAME["b"].iloc[::-1], ValueError, "x and y have different indexes"),
        (pd.Series([1, np.nan, 3, 4, 5], name="Ozone"), FRAME["b"], ValueError, r"x\[1\] \('Ozone'\): a missing value"),
        (FRAME["a"], pd.DataFrame({"u": [1, 2, np.inf, 4, 5.0]}), ValueError, r"y\[2, 'u'\]: \"inf\" is not a finite"),
    ],
)
def test_refusals_name_the_columns(x, y, error, message):
    with pytest.raises(error, match=message):
        parvelin.distance_correlation_sqr(x, y)
