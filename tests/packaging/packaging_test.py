#!/usr/bin/env python3
"""The files a Linux desktop takes from us, checked against the programs themselves.

    packaging_test.py completions STRADEL BASH ZSH
    packaging_test.py man STRADEL MAN_DIR
    packaging_test.py metainfo METAINFO IMAGES_DIR
    packaging_test.py deb BUILD_DIR

Exits 77 (skipped) only when a tool the check needs is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77
failures = []


def need(*tools):
    for tool in tools:
        if not shutil.which(tool):
            print("skipped: %s is not installed" % tool)
            sys.exit(SKIP)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def help_of(stradel, *command):
    """The commands and the option names of the program's or a command's help, read plainly
    from its text: not through the generator, so a fault there shows here."""
    text = run([stradel, *command, "--help"], check=True).stdout
    section, commands, options = None, [], []
    for line in text.splitlines():
        if re.match(r"^[A-Z]\w*:$", line):
            section = line[:-1]
        elif section and re.match(r"^  \S", line):
            head = line.split()[0]
            if section == "Subcommands":
                commands.append(head)
            elif section == "Options":
                options += head.split(",")
    return commands, options


def commands_of(stradel):
    return help_of(stradel)[0]


def options_of(stradel, *command):
    return help_of(stradel, *command)[1]


def bash_complete(script, line):
    """What the bash completion offers for the command line typed so far."""
    words = line.split(" ")
    program = ("source %s\nCOMP_WORDS=(%s)\nCOMP_CWORD=%d\n_stradel\nprintf '%%s\\n' \"${COMPREPLY[@]}\"\n"
               % (script, " ".join("'%s'" % w for w in words), len(words) - 1))
    result = run(["bash", "--norc", "-c", program])
    check(result.returncode == 0, "bash completion of %r runs: %s" % (line, result.stderr))
    return set(filter(None, result.stdout.splitlines()))


def completions(stradel, bash_script, zsh_script):
    need("bash")
    commands = commands_of(stradel)
    check(len(commands) > 5, "stradel --help lists its commands")
    check(bash_complete(bash_script, "stradel ") == set(commands),
          "bash offers exactly the commands of stradel --help")
    check(bash_complete(bash_script, "stradel -") == set(options_of(stradel)),
          "bash offers the program's options")
    for command in commands:
        options = set(options_of(stradel, command))
        offered = bash_complete(bash_script, "stradel %s -" % command)
        check(options <= offered, "bash offers every option of %s: missing %s"
              % (command, sorted(options - offered)))
        check("--verbose" in offered, "bash offers --verbose after %s" % command)
    check(bash_complete(bash_script, "stradel render --mode ") ==
          {"wireframe", "filled", "textured", "outlined"}, "bash offers the choices of --mode")
    check(bash_complete(bash_script, "stradel tree --read-track-tree ") == {"yes", "no"},
          "bash offers yes and no for an answer")
    check(bash_complete(bash_script, "stradel plan --set showW") == {"showWalls="},
          "bash offers the keys of --set")
    with tempfile.TemporaryDirectory() as folder:
        open(os.path.join(folder, "monza.dat"), "w").close()
        os.mkdir(os.path.join(folder, "Temp"))
        check(bash_complete(bash_script, "stradel tree %s/mon" % folder) == {folder + "/monza.dat"},
              "bash completes a file name for a command's file")
        check(bash_complete(bash_script, "stradel extract -C %s/" % folder) == {folder + "/Temp"},
              "bash completes only folders for -C")

    zsh = open(zsh_script).read()
    check(zsh.startswith("#compdef stradel"), "the zsh completion declares itself for stradel")
    for command in commands:
        check(re.search(r"^\s+'%s:" % re.escape(command), zsh, re.M) is not None,
              "zsh describes the command %s" % command)
        block = re.search(r"^        %s\)\n(.*?)^            ;;" % re.escape(command), zsh,
                          re.M | re.S)
        check(block is not None, "zsh has the arguments of %s" % command)
        for option in options_of(stradel, command) if block else []:
            check(re.search(r"[{,']%s[,}\[]" % re.escape(option), block.group(1)) is not None,
                  "zsh offers %s of %s" % (option, command))
    if shutil.which("zsh"):
        result = run(["zsh", "-n", zsh_script])
        check(result.returncode == 0, "the zsh completion parses: " + result.stderr)


def man(stradel, man_dir):
    need("man")
    for page in ("stradel", "stradel-editor"):
        path = os.path.join(man_dir, page + ".1")
        check(os.path.exists(path), "the man page %s(1) is made" % page)
        if not os.path.exists(path):
            continue
        result = run(["man", "--warnings", "-l", path], env=dict(os.environ, MANWIDTH="80"))
        check(result.returncode == 0 and not result.stderr.strip(),
              "%s(1) formats without warnings: %s" % (page, result.stderr))
        text = re.sub(r".\x08", "", result.stdout)
        check(re.search(r"^NAME\n\s+%s - " % re.escape(page), text, re.M) is not None,
              "%s(1) has its NAME line" % page)
        if page == "stradel":
            for command in commands_of(stradel):
                check(("stradel %s " % command) in text, "stradel(1) has the command %s" % command)
                for option in options_of(stradel, command):
                    check(option in text, "stradel(1) has %s of %s" % (option, command))
        else:
            for option in ("--open", "--recent", "--version", "--help"):
                check(option in text, "stradel-editor(1) has %s" % option)


def metainfo(path, images):
    need("appstreamcli")
    result = run(["appstreamcli", "validate", "--no-net", "--pedantic", path])
    check(result.returncode == 0 and "pedantic" not in result.stdout,
          "appstreamcli validates the metainfo: " + result.stdout + result.stderr)
    root = ET.parse(path).getroot()
    check(re.fullmatch(r"[a-z]+(\.[a-z0-9_]+){2,}", root.findtext("id") or "") is not None,
          "the metainfo's id is a reverse-DNS name")
    shots = root.findall("screenshots/screenshot")
    check(len(shots) >= 3, "the metainfo shows screenshots")
    for shot in shots:
        check(bool((shot.findtext("caption") or "").strip()), "every screenshot has a caption")
        image = shot.find("image")
        name = (image.text or "").rsplit("/", 1)[-1]
        file = os.path.join(images, name)
        check(os.path.isfile(file), "the screenshot %s is in docs/images" % name)
        if os.path.isfile(file) and image.get("width"):
            with open(file, "rb") as png:
                head = png.read(24)
            size = (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"))
            check(size == (int(image.get("width")), int(image.get("height"))),
                  "the metainfo gives %s its size %dx%d" % ((name,) + size))


def deb(build):
    need("cpack", "dpkg-deb", "lintian")
    with tempfile.TemporaryDirectory() as tmp:
        made = run(["cpack", "-G", "DEB", "-B", os.path.join(tmp, "out")], cwd=build)
        check(made.returncode == 0, "cpack makes the package: " + made.stdout + made.stderr)
        debs = [f for f in os.listdir(os.path.join(tmp, "out")) if f.endswith(".deb")] \
            if made.returncode == 0 else []
        check(len(debs) == 1, "one .deb")
        if len(debs) != 1:
            return
        package = os.path.join(tmp, "out", debs[0])
        lint = run(["lintian", "--fail-on", "error,warning", package])
        check(lint.returncode == 0, "lintian finds no error or warning:\n" + lint.stdout)
        root = os.path.join(tmp, "root")
        check(run(["dpkg-deb", "-x", package, root]).returncode == 0, "the package unpacks")
        for f in ("usr/bin/stradel", "usr/bin/stradel-editor", "usr/libexec/stradel/stradel-draw",
                  "usr/share/applications/stradel-editor.desktop",
                  "usr/share/mime/packages/stradel-editor.xml",
                  "usr/share/icons/hicolor/scalable/apps/stradel-editor.svg",
                  "usr/share/icons/hicolor/48x48/apps/stradel-editor.png",
                  "usr/share/man/man1/stradel.1.gz", "usr/share/man/man1/stradel-editor.1.gz",
                  "usr/share/bash-completion/completions/stradel",
                  "usr/share/zsh/vendor-completions/_stradel",
                  "usr/share/metainfo/org.stradel.editor.metainfo.xml",
                  "usr/share/doc/stradel/copyright", "usr/share/doc/stradel/changelog.gz"):
            check(os.path.isfile(os.path.join(root, f)), "the package installs /" + f)
        stradel = os.path.join(root, "usr/bin/stradel")
        helped = run([stradel, "--help"])
        check(helped.returncode == 0 and "Subcommands:" in helped.stdout,
              "the installed stradel --help runs")
        # A drawing command goes to the installed stradel-draw.
        drawn = run([stradel, "render", "--help"])
        check(drawn.returncode == 0 and "Usage: stradel render" in drawn.stdout,
              "the installed stradel finds stradel-draw: " + drawn.stderr)
        version = run([os.path.join(root, "usr/bin/stradel-editor"), "--version"])
        check(version.returncode == 0 and version.stdout.startswith("stradel-editor "),
              "the installed stradel-editor --version runs")


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    {"completions": completions, "man": man, "metainfo": metainfo, "deb": deb}[kind](*args)
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)
    print("all %s checks passed" % kind)


if __name__ == "__main__":
    main()
