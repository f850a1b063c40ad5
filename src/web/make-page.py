#!/usr/bin/env python3
"""Makes the single web page: the template with the window's markup and
places, the program (compiled to plain JavaScript), the two fonts and the
icon inside, and a
security policy that allows exactly the page's own scripts and styles by
their SHA-256 digests, so that no other inline script or style can run.

Usage: make-page.py TEMPLATE JAVASCRIPT_JS TITLE WINDOW STYLE NOSCRIPT_STYLE
                    REGULAR_FONT BOLD_FONT ICON OUTPUT
"""

import base64
import hashlib
import os
import re
import sys


def read_text(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def base64_of(path):
    with open(path, "rb") as file:
        return base64.b64encode(file.read()).decode("ascii")


def program_text(path):
    text = read_text(path)
    # Either would end the script element early, or change how the browser
    # finds its end.
    for marker in ("</script", "<!--"):
        if marker in text.lower():
            sys.exit(f"error: {path} holds '{marker}', which the page cannot carry in a script")
    return text.strip("\n")


def digests(page, tag):
    """The CSP sources of the content of every element TAG of the page."""
    contents = re.findall(rf"<{tag}\b[^>]*>(.*?)</{tag}>", page, flags=re.DOTALL)
    return " ".join(
        "'sha256-" + base64.b64encode(hashlib.sha256(content.encode("utf-8")).digest()).decode("ascii") + "'"
        for content in contents)


def main():
    (template, javascript, title, window, style, noscript_style,
     regular, bold, icon, output) = sys.argv[1:]
    page = read_text(template)
    parts = {"JAVASCRIPT": program_text(javascript),
             "TITLE": read_text(title).strip("\n"), "WINDOW": read_text(window).strip("\n"), "WINDOW_STYLE": read_text(style).strip("\n"),
             "NOSCRIPT_STYLE": read_text(noscript_style).strip("\n"),
             "REGULAR": base64_of(regular), "BOLD": base64_of(bold), "ICON": base64_of(icon)}
    for name in parts:
        if f"@{name}@" not in page:
            sys.exit(f"error: {template} has no @{name}@")
    # In one pass, so that nothing put in is read as a placeholder.
    page = re.sub("@(" + "|".join(parts) + ")@", lambda found: parts[found.group(1)], page)
    # Every script element's text is one the page runs: its own starter, and
    # the program, which it makes into a script from its text.
    page = page.replace("@SCRIPT_DIGESTS@", digests(page, "script"))
    page = page.replace("@STYLE_DIGESTS@", digests(page, "style"))
    with open(output + ".new", "w", encoding="utf-8", newline="\n") as file:
        file.write(page)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    main()
