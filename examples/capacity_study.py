"""How W's capacity follows its Straight share: a sweep of the share, and a plot.

Run with Debian's Python, after the project's set-up command has installed vok_sim:

    /usr/bin/python3 examples/capacity_study.py capacity_study.png
"""

import sys

import matplotlib

matplotlib.use("Agg")  # a file, no screen needed
import matplotlib.pyplot as plt

import vok_sim

# 2000 runs at each Straight share of W, Right and Exit following as in the window's editor:
# one row per share and figure.
study = vok_sim.sweep("W", range(0, 101, 5), runs=2000, seed=1, as_frame=True)
capacity = study[study["figure"] == "W_capacity"]
shares, mean, sd = capacity["straight"], capacity["mean"], capacity["sd"]

figure, axes = plt.subplots(figsize=(7, 4), dpi=100)
axes.fill_between(shares, mean - sd, mean + sd, alpha=0.25, label="± 1 sd")
axes.plot(shares, mean, marker="o", label="mean of 2000 runs")
axes.set_xlabel("Straight share of W (%); Right and Exit follow as in the editor")
axes.set_ylabel("capacity of W (vehicles per hour)")
axes.set_ylim(0, 3600)  # from zero, as vok-sim sweep draws it: the rise is not drawn larger than it is
axes.set_title("W's capacity against its Straight share")
axes.legend(loc="lower right")
axes.grid(alpha=0.3)
figure.tight_layout()
figure.savefig(sys.argv[1] if len(sys.argv) > 1 else "capacity_study.png")
