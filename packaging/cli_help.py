#!/usr/bin/env python3
"""Reads stradel's own help (`stradel --help`, `stradel COMMAND --help`) and writes what is
made from it: the commands' section of the man page (for help2man --include) and the bash and
zsh completions. So a new command or option reaches them with the next build.

    cli_help.py STRADEL --man-include FILE --bash FILE --zsh FILE
    cli_help.py STRADEL --json          (the parsed help, for the tests)
"""
import argparse
import json
import re
import subprocess
import sys

# An option or positional line: two spaces, the names, the value's type (single spaces), then
# the text after two or more spaces; a long head puts the text on the next line.
ENTRY = re.compile(r"^  (\S+)((?: \S+)*)(?:\s{2,}(.*))?$")
CONTINUATION = re.compile(r"^\s{6,}(\S.*)$")


def run_help(program, *args):
    result = subprocess.run([program, *args, "--help"], capture_output=True, text=True,
                            check=True)
    return result.stdout


def parse_sections(text):
    """The help's first line (what the command does), its usage line, and its sections
    ("Options", "Positionals", "Subcommands") as lists of (head, type, text)."""
    lines = text.splitlines()
    about, usage = "", ""
    sections, current = {}, None
    for line in lines:
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):]
        elif re.match(r"^[A-Z][A-Za-z ]*:$", line):
            current = sections.setdefault(line[:-1], [])
        elif current is not None and (m := ENTRY.match(line)) and not CONTINUATION.match(line):
            current.append({"head": m.group(1), "type": m.group(2).strip(),
                            "text": (m.group(3) or "").strip()})
        elif current is not None and (m := CONTINUATION.match(line)) and current:
            entry = current[-1]
            entry["text"] = (entry["text"] + " " + m.group(1)).strip()
        elif not usage and line.strip() and not about:
            about = line.strip()
    return about, usage, sections


def value_kind(entry):
    """What an option's value or a positional is: 'choices:a b', 'keys:a b' (KEY=VALUE
    settings), 'dir', 'file', 'number', 'text', or '' for a flag."""
    shown = entry["type"].replace("REQUIRED", "").replace("...", "").strip()
    if not shown:
        return ""
    if m := re.search(r"\{([^}]*)\}", shown):
        return "choices:" + " ".join(m.group(1).split(","))
    # "KEY=VALUE ...: a, b, c": the keys, each completed with its "=".
    if m := re.match(r"KEY=\S*.*?: (\w+(?:, \w+)+)$", entry["text"]):
        return "keys:" + " ".join(m.group(1).split(", "))
    if shown.split(":")[0] in ("INT", "UINT", "FLOAT", "NUMBER"):
        return "number"
    if re.search(r"\b(folder|directory)\b", entry["text"], re.I) or entry["head"] == "DIR":
        return "dir"
    if (entry["head"].startswith("-") and "--output" not in entry["head"]
            and not re.search(r"\bfile\b", entry["text"], re.I)):
        return "text"
    return "file"


def parse(program):
    about, usage, sections = parse_sections(run_help(program))
    top = {"about": about, "usage": usage, "options": [], "commands": []}
    for o in sections.get("Options", []):
        top["options"].append({"names": o["head"].split(","), "text": o["text"],
                               "value": value_kind(o)})
    for c in sections.get("Subcommands", []):
        c_about, c_usage, c_sections = parse_sections(run_help(program, c["head"]))
        command = {"name": c["head"], "about": c["text"] or c_about, "usage": c_usage,
                   "options": [], "positionals": []}
        for o in c_sections.get("Options", []):
            command["options"].append({"names": o["head"].split(","), "text": o["text"],
                                       "value": value_kind(o)})
        for p in c_sections.get("Positionals", []):
            kind = value_kind(p)
            command["positionals"].append({"name": p["head"], "text": p["text"],
                                           "value": kind or "file",
                                           "many": "..." in p["type"]})
        top["commands"].append(command)
    return top


# --- man page ---------------------------------------------------------------------------------

def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def roff_names(option):
    names = ", ".join("\\fB%s\\fR" % roff(n) for n in option["names"])
    value = option["value"]
    if value.startswith("choices:"):
        names += " \\fI%s\\fR" % roff("|".join(value[len("choices:"):].split()))
    elif value.startswith("keys:"):
        names += " \\fIKEY\\fR=\\fIVALUE\\fR"
    elif value:
        names += " \\fI%s\\fR" % {"number": "NUMBER"}.get(value, value.upper())
    return names


def man_include(help):
    out = ["[COMMANDS]",
           "Each command has its own options; \\fBstradel\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR "
           "prints them. \\fB\\-v\\fR, \\fB\\-\\-verbose\\fR may also follow the command."]
    for c in help["commands"]:
        out.append('.SS "%s"' % roff(c["usage"]).replace('"', '\\(dq'))
        out.append(roff(c["about"]))
        for p in c["positionals"]:
            out += [".TP", "\\fI%s\\fR" % roff(p["name"]), roff(p["text"])]
        for o in c["options"]:
            if "--help" in o["names"]:
                continue
            text = o["text"]
            out += [".TP", roff_names(o), roff(text)]
    out += ["[EXIT STATUS]",
            ".TP", "0", "Success.",
            ".TP", "1", "The operation failed: a file could not be read or written, a build was "
            "refused, memory ran out.",
            ".TP", "2", "A usage error: an unknown command or option, a bad value.",
            "[SEE ALSO]",
            "\\fBstradel\\-editor\\fR(1)"]
    return "\n".join(out) + "\n"


# --- bash -------------------------------------------------------------------------------------

def words(options, valued=None):
    names = []
    for o in options:
        if valued is None or bool(o["value"]) == valued:
            names += o["names"]
    return " ".join(names)


def bash_completion(help):
    commands = " ".join(c["name"] for c in help["commands"])
    top = help["options"]
    verbose = [o for o in top if "--verbose" in o["names"]]
    lines = ["# bash completion for stradel, made from its own help at build time.",
             "_stradel() {",
             "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}",
             "    local command='' i",
             "    for ((i = 1; i < COMP_CWORD; i++)); do",
             "        [[ ${COMP_WORDS[i]} == -* ]] || { command=${COMP_WORDS[i]}; break; }",
             "    done",
             "    local options='' values=''",
             "    case $command in",
             "    '')",
             "        if [[ $cur == -* ]]; then",
             "            COMPREPLY=($(compgen -W '%s' -- \"$cur\"))" % words(top),
             "        else",
             "            COMPREPLY=($(compgen -W '%s' -- \"$cur\"))" % commands,
             "        fi",
             "        return ;;"]
    for c in help["commands"]:
        options = c["options"] + verbose
        lines.append("    %s)" % c["name"])
        lines.append("        options='%s'" % words(options))
        cases = []
        for o in options:
            if o["value"]:
                cases.append("        %s) values=%s ;;" % (
                    "|".join(o["names"]),
                    "'" + o["value"] + "'"))
        if cases:
            lines.append("        case $prev in")
            lines += ["    " + case for case in cases]
            lines.append("        esac")
        lines.append("        ;;")
    lines += ["    *) return ;;",
              "    esac",
              "    case $values in",
              "    choices:*) COMPREPLY=($(compgen -W \"${values#choices:}\" -- \"$cur\")); return ;;",
              "    keys:*)",
              "        compopt -o nospace 2>/dev/null",
              "        COMPREPLY=($(compgen -S = -W \"${values#keys:}\" -- \"$cur\")); return ;;",
              "    number|text) COMPREPLY=(); return ;;",
              "    dir) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\")); return ;;",
              "    file) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;",
              "    esac",
              "    if [[ $cur == -* ]]; then",
              "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))",
              "    else",
              "        compopt -o filenames 2>/dev/null",
              "        COMPREPLY=($(compgen -f -- \"$cur\"))",
              "    fi",
              "}",
              "complete -F _stradel stradel",
              ""]
    return "\n".join(lines)


# --- zsh --------------------------------------------------------------------------------------

def zsh_text(text, colons=True):
    """Quoted for a single-quoted zsh word; colons escaped where they separate fields."""
    text = (text.replace("\\", "\\\\").replace("'", "'\\''").replace("[", "\\[")
            .replace("]", "\\]"))
    return text.replace(":", "\\:") if colons else text


def zsh_action(value):
    if value.startswith("choices:"):
        return ":value:(%s)" % value[len("choices:"):]
    if value.startswith("keys:"):
        return ":setting: compadd -S = -- %s" % value[len("keys:"):]
    return {"dir": ":folder:_files -/", "file": ":file:_files", "number": ":number: ",
            "text": ":text: "}.get(value, "")


def zsh_option(o):
    names = o["names"]
    text = zsh_text(o["text"], colons=False)
    action = zsh_action(o["value"])
    if len(names) == 1:
        return "'%s[%s]%s'" % (names[0], text, action)
    return "'(%s)'{%s}'[%s]%s'" % (" ".join(names), ",".join(names), text, action)


def zsh_completion(help):
    verbose = [o for o in help["options"] if "--verbose" in o["names"]]
    lines = ["#compdef stradel",
             "# zsh completion for stradel, made from its own help at build time.",
             "_stradel() {",
             "    local curcontext=$curcontext state line",
             "    typeset -A opt_args",
             "    _arguments -C \\"]
    lines += ["        %s \\" % zsh_option(o) for o in help["options"]]
    lines += ["        '1:command:->command' \\",
              "        '*::argument:->argument'",
              "    case $state in",
              "    command)",
              "        local -a commands",
              "        commands=("]
    lines += ["            '%s:%s'" % (c["name"], zsh_text(c["about"])) for c in help["commands"]]
    lines += ["        )",
              "        _describe -t commands 'stradel command' commands ;;",
              "    argument)",
              "        case $words[1] in"]
    for c in help["commands"]:
        lines.append("        %s)" % c["name"])
        lines.append("            _arguments \\")
        for o in c["options"] + verbose:
            lines.append("                %s \\" % zsh_option(o))
        for i, p in enumerate(c["positionals"]):
            action = zsh_action(p["value"]) or ":file:_files"
            position = "*" if p["many"] else str(i + 1)
            lines.append("                '%s:%s%s' \\" % (position, zsh_text(p["text"]),
                                                      action[action.index(":", 1):]))
        lines[-1] = lines[-1][:-2]
        lines.append("            ;;")
    lines += ["        esac ;;",
              "    esac",
              "}",
              "_stradel \"$@\"",
              ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--man-include")
    parser.add_argument("--bash")
    parser.add_argument("--zsh")
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()
    help = parse(args.program)
    if not help["commands"]:
        sys.exit("cli_help.py: no commands in the help of " + args.program)
    for path, make in ((args.man_include, man_include), (args.bash, bash_completion),
                       (args.zsh, zsh_completion)):
        if path:
            with open(path, "w") as f:
                f.write(make(help))
    if args.json:
        json.dump(help, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
