"""parvelin.dependence_matrix beside parvelin-cli matrix: the same pairs,
values, p-values, q-values and order, to the bit."""

import json
import subprocess

import numpy as np
import pytest

import parvelin
from conftest import cell, longdouble_of_hex, same_bits


def matrix_json(tool, values, *options):
    table = tool.folder / "table.txt"
    table.write_text("".join(" ".join(cell(v) if np.isfinite(v) else "NA" for v in row) + "\n" for row in values))
    done = subprocess.run(
        [tool.path, "matrix", str(table), *options, "--quiet", "--format", "json", "--exact"],
        capture_output=True,
        text=True,
    )
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


@pytest.mark.parametrize(
    "keywords, options",
    [
        (dict(measure=["distance", "spearman"]), ["--measure", "distance,spearman", "--missing", "pairwise"]),
        (
            dict(measure=["bias-corrected", "pearson"], test="t", adjust="holm"),
            ["--measure", "bias-corrected,pearson", "--test", "t", "--adjust", "holm", "--missing", "pairwise"],
        ),
        (
            dict(measure="distance", permutations=99, seed=4, adjust="by"),
            ["--permutations", "99", "--seed", "4", "--adjust", "by", "--missing", "pairwise"],
        ),
    ],
)
def test_the_matrix_is_the_tools(tool, keywords, options):
    rng = np.random.default_rng(8)
    values = rng.normal(size=(25, 4))
    values[:, 3] = values[:, 0] ** 2 + 0.3 * values[:, 3]
    values[4, 1] = np.nan
    ours = parvelin.dependence_matrix(values, threads=2, **keywords)
    theirs = matrix_json(tool, values, *options)
    assert ours.order == theirs["order"]
    assert len(ours.pairs) == len(theirs["pairs"])
    for pair, listed in zip(ours.pairs, theirs["pairs"]):
        assert (pair.x, pair.y, pair.n) == (listed["x"], listed["y"], listed["N"])
        for m, name in enumerate(theirs["measures"]):
            assert same_bits(pair.values[m], longdouble_of_hex(listed["exact"]["results"][name]))
            for ours_p, group in ((pair.pvalues[m], "pValues"), (pair.qvalues[m], "qValues")):
                given = listed["exact"].get(group, {})
                assert (ours_p is None) == (name not in given)
                if ours_p is not None:
                    assert same_bits(ours_p, longdouble_of_hex(given[name]))


def test_names_against_a_group_and_refusals():
    rng = np.random.default_rng(2)
    x = rng.normal(size=(40, 3))
    y = x[:, 1] ** 2 + 0.1 * rng.normal(size=40)
    screened = parvelin.dependence_matrix(x, against=y, names=["a", "b", "c"])
    assert screened.order[0] == "b"
    assert screened.values.shape == (1, 3)
    with pytest.raises(ValueError, match="none of"):
        parvelin.dependence_matrix(x, measure="energy")
    with pytest.raises(ValueError, match="bias-corrected"):
        parvelin.dependence_matrix(x, test="t")
