"""Long computations run without the GIL and stop on Ctrl-C. Each call below
would take from minutes to hours: only the interruption ends it, so a call
that ignores Ctrl-C, or holds the GIL, hangs the suite until its timeout."""

import os
import signal
import threading

import numpy as np
import pytest

import parvelin
from conftest import same_bits

rng = np.random.default_rng(3)


def interrupt():
    os.kill(os.getpid(), signal.SIGINT)


ENDLESS = {
    "permutation test": lambda: parvelin.independence_test(
        rng.uniform(size=2000), rng.uniform(size=2000), permutations=parvelin.MAX_PERMUTATIONS, seed=1),
    "fitted permutation test": lambda: parvelin.independence_test(
        rng.uniform(size=300), rng.uniform(size=300), measure="similarity", fit=True,
        permutations=parvelin.MAX_PERMUTATIONS, seed=1),
    "streamed similarity": lambda: parvelin.similarity_correlation(
        rng.uniform(size=(300000, 2)), rng.uniform(size=300000)),
    "fit on a large sample": lambda: parvelin.fit_scales(rng.uniform(size=100000), rng.uniform(size=100000)),
}


@pytest.mark.parametrize("call", ENDLESS.values(), ids=ENDLESS.keys())
def test_ctrl_c_stops_a_long_computation(call):
    timer = threading.Timer(0.5, interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
    finally:
        timer.join()


def test_threads_compute_while_another_call_runs():
    """Two threads compute while the main thread is inside an endless call,
    then interrupt it: with the GIL held by that call they could not start."""
    x, y = rng.uniform(size=(500, 2)), rng.uniform(size=500)
    expected = [parvelin.similarity_correlation(x, y), parvelin.distance_coherence(x[:, 0] + 1j * y, y)]
    got = [None, None]

    def compute(k):
        got[k] = parvelin.similarity_correlation(x, y) if k == 0 else parvelin.distance_coherence(x[:, 0] + 1j * y, y)

    def both_then_interrupt():
        workers = [threading.Thread(target=compute, args=(k,)) for k in range(2)]
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        interrupt()

    helper = threading.Thread(target=both_then_interrupt)
    helper.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            ENDLESS["permutation test"]()
    finally:
        helper.join()
    assert same_bits(got[0], expected[0])
    assert all(same_bits(a, b) for a, b in zip(got[1], expected[1]))


def test_the_docstring_example_holds():
    import doctest

    assert doctest.testmod(parvelin).failed == 0
