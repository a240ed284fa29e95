#!/usr/bin/env bash
# Runs the settings page tests: playwright-core from the lockfile (never a browser download)
# driving Debian's Chromium.
set -e
cd "$(dirname "$0")"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
# playwright-core and the accessibility checker, both from the lockfile.
if [ ! -d node_modules/playwright-core ] || [ ! -f node_modules/axe-core/axe.min.js ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
exec node page_test.mjs "$@"
