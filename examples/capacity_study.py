"""How W's capacity follows its Straight share: a batch per share, and a plot.

Run with Debian's Python, after the project's set-up command has installed vok_sim:

    /usr/bin/python3 examples/capacity_study.py capacity_study.png
"""

import sys

import matplotlib

matplotlib.use("Agg")  # a file, no screen needed
import matplotlib.pyplot as plt
import numpy as np

import vok_sim


def mix_following_straight(straight):
    """The mix the window's editor shows once Straight is set: Right and Exit take a half and
    a third of the rest, rounded half to even (as Python's round() does)."""
    rest = 100 - straight
    return (straight, round(rest / 2), round(rest / 3))


shares = np.arange(0, 101, 5)
capacity_mean, capacity_sd = [], []
for share in shares:
    runs = vok_sim.batch(2000, seed=1, mixes={"W": mix_following_straight(int(share))})
    capacity_mean.append(runs["W_capacity"].mean())
    capacity_sd.append(runs["W_capacity"].std(ddof=1))
capacity_mean, capacity_sd = np.array(capacity_mean), np.array(capacity_sd)

figure, axes = plt.subplots(figsize=(7, 4), dpi=100)
axes.fill_between(shares, capacity_mean - capacity_sd, capacity_mean + capacity_sd, alpha=0.25, label="± 1 sd")
axes.plot(shares, capacity_mean, marker="o", label="mean of 2000 runs")
axes.set_xlabel("Straight share of W (%); Right and Exit follow as in the editor")
axes.set_ylabel("capacity of W (vok per hour)")
axes.set_title("W's capacity against its Straight share")
axes.legend(loc="lower right")
axes.grid(alpha=0.3)
figure.tight_layout()
figure.savefig(sys.argv[1] if len(sys.argv) > 1 else "capacity_study.png")
