"""The editors a benchmark opens files in: Vantello and its peers.

FeatherPad (Qt 5, wraps by default) and Geany (no wrap by default; "geany-wrap"
is Geany with line wrapping switched on in its configuration) are Debian
packages; bench/run.sh installs them when they are missing. Each runs with the
session's private home and XDG folders, and Geany with a configuration folder
of its own, written before each start, so that no session of the user's is
loaded and no instance is shared.
"""

import os

# Geany reads its settings from the [geany] group of geany.conf.
_GEANY_CONF = """[geany]
pref_main_load_session=false
pref_main_save_winpos=false
line_wrapping={wrap}
"""


class Editor:
    def __init__(self, name, command, geany_wrap=None):
        self.name = name
        self._command = command
        self._geany_wrap = geany_wrap

    def argv(self, path, home):
        """The command line that opens path, after preparing what it needs under home."""
        if self._geany_wrap is None:
            return [*self._command, path]
        config = os.path.join(home, "geany-" + self.name)
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "geany.conf"), "w", encoding="utf-8") as f:
            f.write(_GEANY_CONF.format(wrap="true" if self._geany_wrap else "false"))
        # A new instance with its own configuration, and no session of files to reopen.
        return [*self._command, "--new-instance", "--no-session", "--config=" + config, path]


def editors(vantello_binary, baseline_binary=None):
    """With baseline_binary, an earlier build of Vantello runs as "vantello-baseline", so that a change is
    measured against it in the same run."""
    baseline = [Editor("vantello-baseline", [baseline_binary])] if baseline_binary else []
    return [
        Editor("vantello", [vantello_binary]),
        *baseline,
        Editor("featherpad", ["featherpad"]),
        Editor("geany", ["geany"], geany_wrap=False),
        Editor("geany-wrap", ["geany"], geany_wrap=True),
    ]
