"""The tool beside the module: tables written from numpy arrays, read back
exactly, and the tool's JSON results as numpy.longdouble."""

import json
import os
import re
import subprocess

import numpy as np
import pytest


def cell(value):
    """A table cell that the tool reads back to the same long double."""
    return np.format_float_scientific(np.longdouble(value), unique=True)


def columns(side):
    """The table columns of a side: one a coordinate, two (re, im) for complex."""
    side = np.asarray(side)
    side = side.reshape(len(side), -1)
    if np.iscomplexobj(side):
        return [part for k in range(side.shape[1]) for part in (side[:, k].real, side[:, k].imag)]
    return [side[:, k] for k in range(side.shape[1])]


def longdouble_of_hex(text):
    """The long double of the tool's %La text, such as -0xb.6f0ad7a6df28b75p-4."""
    match = re.fullmatch(r"(-?)0x([0-9a-f]+)(?:\.([0-9a-f]*))?p([+-]\d+)", text)
    assert match, text
    sign, whole, fraction, exponent = match.groups()
    fraction = fraction or ""
    digits = int(whole + fraction, 16)
    assert digits < 2**64, text
    value = np.longdouble(digits >> 32) * np.longdouble(2**32) + np.longdouble(digits & 0xFFFFFFFF)
    value = np.ldexp(value, int(exponent) - 4 * len(fraction))
    return -value if sign else value


def same_bits(a, b):
    return np.longdouble(a).tobytes()[:10] == np.longdouble(b).tobytes()[:10]


class Tool:
    """parvelin-cli stats on a table made of x and y, and of z (--given) when
    given."""

    def __init__(self, path, folder):
        self.path = path
        self.folder = folder

    def run(self, x, y, *options, given=None):
        x_columns, y_columns = columns(x), columns(y)
        z_columns = [] if given is None else columns(given)
        complex_ = np.iscomplexobj(np.asarray(x)) or np.iscomplexobj(np.asarray(y))
        per = 2 if complex_ else 1
        table = self.folder / "sample.txt"
        rows = zip(*(x_columns + y_columns + z_columns))
        table.write_text("".join(" ".join(cell(v) for v in row) + "\n" for row in rows))
        p, q, g = len(x_columns), len(y_columns), len(z_columns)
        if given is None:
            shape = ["--p", str(p // per), "--q", str(q // per)]
        else:
            shape = ["--x", f"1-{p}", "--y", f"{p + 1}-{p + q}", "--given", f"{p + q + 1}-{p + q + g}"]
        if complex_:
            shape.append("--complex")
        return subprocess.run(
            [self.path, "stats", str(table), *shape, *options, "--quiet", "--format", "json", "--exact"],
            capture_output=True,
            text=True,
        )

    def json(self, x, y, *options, given=None):
        done = self.run(x, y, *options, given=given)
        assert done.returncode == 0, done.stderr
        return json.loads(done.stdout)

    def results(self, x, y, *options, given=None):
        """The exact results, p-values (as "pValues") and fit (as "fit")."""
        exact = self.json(x, y, *options, given=given)["exact"]
        out = {name: longdouble_of_hex(v) for name, v in exact["results"].items()}
        for group in ("pValues", "fit"):
            if group in exact:
                out[group] = {name: longdouble_of_hex(v) for name, v in exact[group].items()}
        return out


@pytest.fixture
def tool(tmp_path):
    return Tool(os.environ["PARVELIN_CLI"], tmp_path)
