#!/usr/bin/env python3
"""Reads the packer's winget manifest back with a real YAML reader, as winget would.

winget_manifest.py check DIR ID VERSION INSTALLER URL FIELD=VALUE...
    prints one "ok: ..." or "FAIL: ..." line per check; FIELD=VALUE pairs are values expected in
    the locale file (Publisher=..., ShortDescription=...) or in the first installer's
    AppsAndFeaturesEntries (ARP.DisplayName=...).
winget_manifest.py args DIR ID SCOPE INSTALLPATH LOGPATH
    prints, NUL-separated, the arguments winget gives the installer for a silent install of that
    scope: Silent, Custom, InstallLocation and Log, the tokens replaced, split as Windows does.
winget_manifest.py code DIR ID RESPONSE
    prints the InstallerReturnCode mapped to that ReturnResponse.
"""
import hashlib
import sys

import yaml

SCHEMA = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.{}.1.10.0.schema.json"
EXPECTED_CODES = {1618: "installInProgress", 1638: "downgrade", 1602: "cancelledByUser",
                  32: "packageInUse", 112: "diskFull",
                  1633: "systemNotSupported", 2: "invalidParameter"}


def load(folder, name):
    path = f"{folder}/{name}"
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return text, yaml.safe_load(text)


def installers(folder, ident):
    return load(folder, f"{ident}.installer.yaml")[1]["Installers"]


def split_windows(line):
    # The command-line rule for what the switches hold: quotes group, backslashes are literal.
    args, cur, quoted, any_ = [], "", False, False
    for c in line:
        if c == '"':
            quoted, any_ = not quoted, True
        elif c == " " and not quoted:
            if cur or any_:
                args.append(cur)
            cur, any_ = "", False
        else:
            cur += c
    if cur or any_:
        args.append(cur)
    return args


def check(folder, ident, version, installer, url, pairs):
    results = []

    def expect(what, got, want):
        results.append(("ok: " if got == want else "FAIL: ") + f"{what}" +
                       ("" if got == want else f": expected {want!r}, got {got!r}"))

    files = {"version": f"{ident}.yaml", "installer": f"{ident}.installer.yaml",
             "defaultLocale": f"{ident}.locale.en-US.yaml"}
    docs = {}
    for kind, name in files.items():
        text, doc = load(folder, name)
        docs[kind] = doc
        expect(f"{name}: the schema line first", text.splitlines()[0], SCHEMA.format(kind))
        expect(f"{name}: ManifestType", doc.get("ManifestType"), kind)
        expect(f"{name}: ManifestVersion", doc.get("ManifestVersion"), "1.10.0")
        expect(f"{name}: PackageIdentifier", doc.get("PackageIdentifier"), ident)
        expect(f"{name}: PackageVersion", doc.get("PackageVersion"), version)
    expect("version file: DefaultLocale", docs["version"].get("DefaultLocale"), "en-US")

    with open(installer, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest().upper()
    entries = docs["installer"]["Installers"]
    expect("installer entries: one per scope", sorted(e.get("Scope") for e in entries), ["machine", "user"])
    for e in entries:
        scope = e.get("Scope")
        expect(f"{scope}: InstallerType", e.get("InstallerType"), "exe")
        expect(f"{scope}: Architecture", e.get("Architecture"), "x64")
        expect(f"{scope}: InstallerUrl", e.get("InstallerUrl"), url)
        expect(f"{scope}: InstallerSha256 is the installer's", e.get("InstallerSha256"), digest)
        expect(f"{scope}: InstallModes", e.get("InstallModes"), ["interactive", "silent", "silentWithProgress"])
        expect(f"{scope}: UpgradeBehavior", e.get("UpgradeBehavior"), "install")
        expect(f"{scope}: ElevationRequirement", e.get("ElevationRequirement"),
               "elevatesSelf" if scope == "machine" else None)
        switches = e.get("InstallerSwitches", {})
        expect(f"{scope}: Custom switch", switches.get("Custom"), "-alluser" if scope == "machine" else "-user")
        expect(f"{scope}: InstallLocation has its token", "<INSTALLPATH>" in switches.get("InstallLocation", ""), True)
        expect(f"{scope}: Log has its token", "<LOGPATH>" in switches.get("Log", ""), True)
        codes = {c["InstallerReturnCode"]: c["ReturnResponse"] for c in e.get("ExpectedReturnCodes", [])}
        expect(f"{scope}: ExpectedReturnCodes", codes, EXPECTED_CODES)
        arp = (e.get("AppsAndFeaturesEntries") or [{}])[0]
        expect(f"{scope}: ARP DisplayVersion", arp.get("DisplayVersion"), version)
        expect(f"{scope}: ARP ProductCode is the record's key name", arp.get("ProductCode"), ident.split(".")[1])
    locale = docs["defaultLocale"]
    expect("locale: PackageLocale", locale.get("PackageLocale"), "en-US")
    expect("locale: License", isinstance(locale.get("License"), str) and len(locale["License"]) >= 3, True)
    for pair in pairs:
        key, value = pair.split("=", 1)
        if key.startswith("ARP."):
            for e in entries:
                expect(f"{e.get('Scope')}: ARP {key[4:]}", e["AppsAndFeaturesEntries"][0].get(key[4:]), value)
        else:
            expect(f"locale: {key}", locale.get(key), value)
    print("\n".join(results))


def args(folder, ident, scope, install_path, log_path):
    entry = next(e for e in installers(folder, ident) if e["Scope"] == scope)
    s = entry["InstallerSwitches"]
    line = " ".join([s["Silent"], s.get("Custom", ""), s["InstallLocation"], s["Log"]])
    line = line.replace("<INSTALLPATH>", install_path).replace("<LOGPATH>", log_path)
    sys.stdout.write("\0".join(split_windows(line)) + "\0")


def code(folder, ident, response):
    entry = installers(folder, ident)[0]
    print(next(c["InstallerReturnCode"] for c in entry["ExpectedReturnCodes"] if c["ReturnResponse"] == response))


if __name__ == "__main__":
    command, rest = sys.argv[1], sys.argv[2:]
    if command == "check":
        check(*rest[:5], rest[5:])
    elif command == "args":
        args(*rest)
    else:
        code(*rest)
