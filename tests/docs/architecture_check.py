#!/usr/bin/python3
"""Checks ARCHITECTURE.md against the tree.

  architecture_check.py paths  ROOT   every file or folder it names exists,
                                      and it maps every top-level folder
  architecture_check.py lesson ROOT   the add-a-lesson recipe lists exactly
                                      the files that name an existing lesson
  architecture_check.py names  ROOT   no two layers hold a header of the
                                      same name

A lesson is a window that forms/lessons.cpp defines. A file names it when it
holds the window's name as a string literal ("starting"), its description's
C++ name where it is declared, defined or taken by address, or one of the
lesson's own symbols: the names that forms/ and content/ define starting
with the window's identifier (startingPage, startingBody1, ...); a file whose
name is the window's name (docs/screenshots/starting.png) names it too and
counts as its folder. Markdown is left out, and so are tests and benchmarks,
which take the lessons from tests/support/lesson_map.h, except those that
list the lessons by hand: a test or benchmark that names every lesson window
(its name or caption as a quoted text or a word of a shell array, or
forms::identifier) lists them, and leaves out a lesson it does not list
without failing. The recipe's step for these must list each of them, and
each it lists must name every lesson, or every lesson with an example page.
"""
import os
import re
import sys

SKIPPED_DIRS = {".git", "tests", "bench"}
TEXT_SUFFIXES = (".cpp", ".h", ".in", ".txt", ".cmake", ".sh", ".py", ".rc", ".wxs", ".xml",
                 ".desktop", ".idt", ".json")


def tree_files(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if not (rel == "." and (d in SKIPPED_DIRS or d.startswith("build")))
                   and not d.startswith(".")]
        for name in files:
            yield os.path.normpath(os.path.join(rel, name))


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def section(text, heading):
    """The body of the '## heading' section."""
    match = re.search(r"^## " + re.escape(heading) + r"\s*$(.*?)(?=^## |\Z)", text, re.M | re.S)
    return match.group(1) if match else None


def named_paths(text):
    """The `backticked` tokens that are paths in the repository."""
    paths = set()
    for token in re.findall(r"`([^`\s]+)`", text):
        if re.fullmatch(r"[\w.-]+(/[\w.-]*)+|[\w-]+\.(md|sh|cmake|txt|py|json|h|cpp)", token):
            paths.add(token)
    return paths


def top_folders(root):
    """The repository's top-level folders that hold files of its own."""
    folders = set()
    for f in tree_files(root):
        if os.sep in f:
            folders.add(f.split(os.sep)[0])
    return folders | ({"tests", "bench"} & set(os.listdir(root)))


def check_paths(root):
    text = read(root, "ARCHITECTURE.md")
    named = named_paths(text)
    missing = sorted(p for p in named if not os.path.exists(os.path.join(root, p)))
    for p in missing:
        print(f"ARCHITECTURE.md names {p}, which does not exist")
    # The map of the folders: each top-level folder, or one inside it.
    unmapped = sorted(f for f in top_folders(root)
                      if not any(p == f + "/" or p.startswith(f + "/") for p in named))
    for f in unmapped:
        print(f"ARCHITECTURE.md does not map the folder {f}/")
    if not named:
        print("ARCHITECTURE.md names no file at all")
        return 1
    return 1 if missing or unmapped else 0




def lesson_symbols(root, identifier, files):
    defining = [f for f in files if f.startswith(("content/", "forms/"))]
    symbols = set()
    definition = re.compile(r"\b(?:constexpr|const)\b[^;=(){}]*?\b(" + identifier +
                            r"[A-Z0-9]\w*)\s*(?:=|\[|\{|;)")
    for f in defining:
        symbols.update(definition.findall(read(root, f)))
    return symbols


def files_naming_lessons(root):
    files = [f for f in tree_files(root) if not f.endswith(".md")]
    texts = {f: read(root, f) for f in files if f.endswith(TEXT_SUFFIXES) or "." not in
             os.path.basename(f)}
    naming = set()
    for identifier, name in lessons(root):
        words = lesson_symbols(root, identifier, texts)
        # The window's own name in C++: declared, defined, or taken by address.
        window = r"(?:&|\bWindowDescription\s+|\bforms::)" + identifier + r"\b"
        pattern = re.compile(r"\"" + re.escape(name) + r"\"|" + window +
                             "".join(r"|\b" + w + r"\b" for w in sorted(words)))
        for f, text in texts.items():
            if pattern.search(text):
                naming.add(f)
        for f in files:
            if os.path.splitext(os.path.basename(f))[0] == name and f not in texts:
                naming.add(os.path.dirname(f) + "/")
    return naming


def lesson_windows(root):
    """(identifier, name, caption, has an example page) of every lesson window."""
    text = read(root, "forms/lessons.cpp")
    controls = dict(re.findall(r"ControlDescription\s+(\w+)\[\]\s*=\s*\{(.*?)\n\};", text, re.S))
    found = re.findall(r"WindowDescription\s+(\w+)\s*\{\s*\"([^\"]+)\",\s*\"([^\"]+)\"[^;]*?\b(\w+)\s*,"
                       r"\s*\{\}\s*\}", text, re.S)
    if not found or any(c not in controls for *_, c in found):
        sys.exit("forms/lessons.cpp defines no lesson window that this check can read")
    return [(i, n, cap, "Example{" in controls[c]) for i, n, cap, c in found]


def lessons(root):
    """(identifier, window name) of every lesson window."""
    return [(i, n) for i, n, _, _ in lesson_windows(root)]


def names_lesson(text, identifier, name, caption):
    quoted = "|".join(q + re.escape(w) + q for w in {name, caption} for q in ('"', "'"))
    if re.search(quoted + r"|\bforms::" + identifier + r"\b", text):
        return True
    return any(name in words.split() for words in re.findall(r"=\(([^()]*)\)", text))


def tests_listing_lessons(root, windows):
    """The tests and benchmarks that name every lesson window."""
    found = set()
    for top in ("tests", "bench"):
        for f in tree_files(os.path.join(root, top)):
            path = os.path.join(top, f)
            if not path.endswith(".md") and all(names_lesson(read(root, path), i, n, c)
                                                for i, n, c, _ in windows):
                found.add(path)
    return found


def check_lesson(root):
    recipe = section(read(root, "ARCHITECTURE.md"), "Adding a lesson")
    if recipe is None:
        print("ARCHITECTURE.md has no section '## Adding a lesson'")
        return 1
    # The recipe's steps are its numbered lines; the text around them may
    # name other files.
    listed = named_paths("\n".join(re.findall(r"^\d+\. .*$", recipe, re.M)))
    listed_tests = {f for f in listed if f.startswith(("tests/", "bench/"))}
    listed -= listed_tests
    naming = files_naming_lessons(root)
    status = 0
    for f in sorted(naming - listed):
        print(f"{f} names a lesson, but the recipe for adding a lesson does not list it")
        status = 1
    for f in sorted(listed - naming):
        print(f"the recipe for adding a lesson lists {f}, which names no lesson")
        status = 1
    windows = lesson_windows(root)
    for f in sorted(tests_listing_lessons(root, windows) - listed_tests):
        print(f"{f} lists the lessons by hand, but the recipe for adding a lesson does not list "
              "it: take them from tests/support/lesson_map.h, or add it to the recipe's tests")
        status = 1
    for f in sorted(listed_tests):
        text = read(root, f) if os.path.isfile(os.path.join(root, f)) else ""
        left_out = [(n, page) for i, n, c, page in windows if not names_lesson(text, i, n, c)]
        # A list of the lessons with an example page leaves out the others.
        if {n for _, n, _, page in windows if not page} <= {n for n, _ in left_out}:
            left_out = [(n, page) for n, page in left_out if page]
        if left_out:
            print(f"{f}, which the recipe for adding a lesson lists, leaves out "
                  f"{', '.join(n for n, _ in left_out)}")
            status = 1
    return status


# The layers' folders, as the "Layers" table gives them. A file name is the
# word a maintainer searches for, so one name means one file; an idea that
# each platform builds its own way carries the platform's prefix
# (qt_form_window.h, win32_form_window.h).
LAYER_FOLDERS = ("app", "ui", "forms", "content", "art", "platform/qt", "platform/win32",
                 "platform/posix", "platform/xdg")


def check_names(root):
    seen = {}
    for folder in LAYER_FOLDERS:
        top = os.path.join(root, folder)
        for current, dirs, files in os.walk(top):
            dirs[:] = [d for d in dirs if os.path.join(os.path.relpath(current, root), d).replace(
                os.sep, "/") not in LAYER_FOLDERS]
            for name in files:
                if name.endswith(".h"):
                    seen.setdefault(name, set()).add(folder)
    status = 0
    for name, folders in sorted(seen.items()):
        if len(folders) > 1:
            print(f"{name} is in more than one layer: {', '.join(sorted(folders))}")
            status = 1
    if not seen:
        print("no header found in the layers' folders")
        status = 1
    return status


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("paths", "lesson", "names"):
        sys.exit(__doc__)
    sys.exit({"paths": check_paths, "lesson": check_lesson, "names": check_names}[sys.argv[1]](sys.argv[2]))
