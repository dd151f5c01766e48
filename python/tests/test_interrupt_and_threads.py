"""Long computations run without the GIL and stop on Ctrl-C. Each call below
would take from minutes to hours: only the interruption ends it, so a call
that ignores Ctrl-C, or holds the GIL, hangs the suite until its timeout.
The module's threads: results the same for any number of them, a clean exit
while a daemon thread computes, and a forked child that computes."""

import os
import signal
import subprocess
import sys
import textwrap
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


def run_script(folder, text):
    script = folder / "script.py"
    script.write_text(textwrap.dedent(text))
    return subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=120)


# A daemon thread inside a call when the interpreter exits: one that would
# take hours on the module's threads, or small calls on its own thread. An
# exit handler of the caller's that runs after the module's lets the thread
# take the GIL once more before the interpreter ends it.
DAEMONS = {
    "long call": "parvelin.independence_test(x, y, permutations=parvelin.MAX_PERMUTATIONS, seed=1)",
    "small calls": "while True: parvelin.distance_correlation_sqr(x[:50], y[:50])",
}


@pytest.mark.parametrize("call", DAEMONS.values(), ids=DAEMONS.keys())
def test_the_interpreter_exits_cleanly_while_a_daemon_thread_computes(tmp_path, call):
    done = run_script(tmp_path, f"""
        import atexit, threading, time
        atexit.register(time.sleep, 0.1)
        import numpy as np
        import parvelin
        rng = np.random.default_rng(1)
        x, y = rng.uniform(size=2000), rng.uniform(size=2000)
        def compute():
            {call}
        threading.Thread(target=compute, daemon=True).start()
        time.sleep(0.3)
        print("exit")
    """)
    assert (done.returncode, done.stdout, done.stderr) == (0, "exit\n", "")


def test_a_forked_child_computes_on_threads_of_its_own(tmp_path):
    done = run_script(tmp_path, """
        import os
        import numpy as np
        import parvelin
        rng = np.random.default_rng(1)
        x, y = rng.uniform(size=(900, 2)), rng.uniform(size=900)
        before = parvelin.distance_correlation_sqr(x, y)
        child = os.fork()
        if child == 0:
            os._exit(0 if parvelin.distance_correlation_sqr(x, y) == before else 1)
        print(os.waitpid(child, 0)[1])
    """)
    assert (done.returncode, done.stdout, done.stderr) == (0, "0\n", "")


several = (rng.uniform(size=(250, 2)), rng.uniform(size=(250, 3)))
one = (rng.uniform(size=300), rng.uniform(size=300))
given = one[0]**2 + rng.uniform(-0.5, 0.5, 300)
large = (rng.uniform(size=2500), rng.uniform(size=2500))
z_pair = (rng.uniform(size=200) + 1j * rng.uniform(size=200), rng.uniform(size=200) * 1j)

CALLS = {
    "distance": lambda t: parvelin.distance_correlation_sqr(*one, threads=t),
    "distance, 2 by 3": lambda t: parvelin.distance_correlation_sqr(*several, threads=t),
    "distance, sorted": lambda t: parvelin.distance_correlation_sqr(*large, threads=t),
    "bias-corrected, streamed": lambda t: parvelin.bias_corrected_distance_correlation_sqr(
        np.column_stack(large), large[1], threads=t),
    "partial": lambda t: parvelin.partial_distance_correlation(*one, given, threads=t),
    "similarity": lambda t: parvelin.similarity_correlation(*several, alpha=1.5, threads=t),
    "distance coherence": lambda t: parvelin.distance_coherence(*z_pair, threads=t),
    "similarity coherence": lambda t: parvelin.similarity_coherence(*z_pair, sx=0.5, threads=t),
    "fit": lambda t: parvelin.fit_scales(*several, threads=t),
    "permutation test": lambda t: parvelin.independence_test(*one, permutations=199, seed=3, threads=t),
    "fitted permutation test": lambda t: parvelin.independence_test(
        one[0][:40], one[1][:40], measure="similarity", fit=True, permutations=9, seed=4, threads=t),
}


def bits(result):
    """Every number of a result, as bytes."""
    if isinstance(result, np.longdouble):
        return np.longdouble(result).tobytes()[:10]
    if isinstance(result, tuple):
        return tuple(bits(v) for v in result)
    fields = vars(result) if hasattr(result, "__dict__") else {}
    return tuple((name, bits(v)) for name, v in sorted(fields.items()) if v is not None)


@pytest.mark.parametrize("call", CALLS.values(), ids=CALLS.keys())
def test_results_are_the_same_for_any_number_of_threads(call):
    alone = bits(call(1))
    assert bits(call(None)) == alone
    assert bits(call(3)) == alone
