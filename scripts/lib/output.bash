# Shared by the build and test scripts: keeps their output to what a developer needs (progress,
# warnings, failures and the summary). Source it; it defines functions only.

# quietNinja LABEL: filters ninja's output on standard input (give it standard error too: CMake says
# why it configures again there). On a terminal ninja already keeps its
# progress on one line, so everything passes; elsewhere (CI, a log) a status line is printed only at
# each quarter of the work, CMake's status lines when it configures again are dropped, and every other
# line (a warning, an error, a failed command) passes as it comes.
quietNinja() {
    local label=$1
    if [[ -t 1 ]]; then
        cat
        return
    fi
    awk -v label="$label" '
        /^\[[0-9]+\/[0-9]+\] / {
            split(substr($1, 2, length($1) - 2), n, "/")
            if (n[2] + 0 == 0 || n[1] + 0 == 0) next
            if (n[2] != total) { total = n[2]; shown = 0 } # Configured again: a new count begins.
            q = int(4 * n[1] / n[2])
            if (q > shown) { printf "%s: %d/%d built\n", label, n[1], n[2]; shown = q; fflush() }
            next
        }
        /^ninja: no work to do\.$/ { next }
        /^-- / { next } # CMake re-running its configure step: its errors start otherwise and pass.
        { print; fflush() }'
}

# quietCtest: filters ctest's output on standard input. Passing tests are counted, not listed (a line
# at each tenth of the run); a failing test's line, its output and ctest's summary pass unchanged,
# except that the dots padding a test's name to the longest name are cut to three.
quietCtest() {
    awk '
        /^ *Start +[0-9]+: / { next }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed / {
            split($1, n, "/")
            q = int(10 * n[1] / n[2])
            if (q > shown) { printf "tests: %d/%d passed so far\n", n[1], n[2]; shown = q; fflush() }
            next
        }
        { gsub(/ \.\.\.+ /, " ... "); print; fflush() }'
}

# quietly LOG COMMAND...: runs COMMAND with its output kept in LOG (a package install's hundreds of
# lines); on a failure the last 40 lines are shown, and the status is COMMAND's.
quietly() {
    local log=$1
    shift
    mkdir -p "$(dirname "$log")"
    if "$@" >"$log" 2>&1; then
        return 0
    else
        local status=$?
        tail -n 40 "$log" >&2
        echo "(the whole output: $log)" >&2
        return $status
    fi
}
