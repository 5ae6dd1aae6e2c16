#!/usr/bin/env python3
"""Writes the resource resources/LOCALIZATIONS.XML.

The search-syntax keywords of each search language are kept below; the
OSLanguages rows (Windows language ids and display names) are read from the
language table in core/mHardware.cpp, so that both always list the same rows.

The file is written as UTF-16LE with byte-order mark, one element per line,
indented by tabs, with CR LF line ends (also after the last line).

Usage: scripts/make-localizations.py [--check]
  --check  compare with the file in place instead of writing it
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE_SOURCE = ROOT / "core" / "mHardware.cpp"
TARGET = ROOT / "resources" / "LOCALIZATIONS.XML"

LANGUAGES = ["(Universal)", "English - US", "German - Germany"]

# Key, then the texts for "English - US", "(Universal)", "German - Germany".
KEYWORDS = [
    ("Category", "category:", "System.Category:", "kategorie:"),
    ("NoCategory", "category:=[]", "System.Category:=[]", "kategorie:=[]"),
    ("From", "from:", "System.Message.FromName:", "von:"),
    ("To", "to:", "System.Message.ToName:", "an:"),
    ("CC", "cc:", "System.Message.CcName:", "cc:"),
    ("BCC", "bcc:", "System.Message.BccName:", "bcc:"),
    ("IsRead", "read:true", "System.IsRead:=System.StructuredQueryType.Boolean#True", "gelesen:ja"),
    ("HasAttachments", "hasattachments:true",
     "System.Message.HasAttachments:=System.StructuredQueryType.Boolean#True", "hatanlagen:ja"),
    ("SizeTiny", "size:<10kb", "System.Size:<10kb", "nachrichtengröße:<10kb"),
    ("SizeSmall", "size:10kb..25kb", "System.Size:10kb..25kb", "nachrichtengröße:10kb..25kb"),
    ("SizeMedium", "size:25kb..100kb", "System.Size:25kb..100kb", "nachrichtengröße:25kb..100kb"),
    ("SizeLarge", "size:100kb..500kb", "System.Size:100kb..500kb", "nachrichtengröße:100kb..500kb"),
    ("SizeVeryLarge", "size:500kb..1mb", "System.Size:500kb..1mb", "nachrichtengröße:500kb..1mb"),
    ("SizeEnormous", "size:>=5mb", "System.Size:>=5mb", "nachrichtengröße:>=5mb"),
    ("TaskNotStarted", "taskstatus:not started", "System.Communication.TaskStatus:=0",
     "aufgabenstatus:nicht gestartet"),
    ("TaskInProgress", "taskstatus:in progress", "System.Communication.TaskStatus:=1",
     "aufgabenstatus:in bearbeitung"),
    ("TaskCompleted", "taskstatus:complete", "System.Communication.TaskStatus:=2", "aufgabenstatus:abgeschlossen"),
    ("TaskNotCompleted", "NOT taskstatus:complete", "NOT System.Communication.TaskStatus:=2",
     "NOT aufgabenstatus:abgeschlossen"),
    ("TaskWaiting", "taskstatus:waiting", "System.Communication.TaskStatus:=3", "aufgabenstatus:warten"),
    ("TaskDeferred", "taskstatus:deferred", "System.Communication.TaskStatus:=4", "aufgabenstatus:zurückgestellt"),
    ("FlaggedForFollowup", "followupflag:followup flag", "System.FlagStatus:=2",
     "markierungfürnachverfolgung:zur nachverfolgung"),
    ("FollowupFlagCompleted", "followupflag:completed", "System.FlagStatus:=1",
     "markierungfürnachverfolgung:fertig gestellt"),
    ("NotFlagged", "followupflag:unflagged", "System.FlagStatus:=0",
     "markierungfürnachverfolgung:nicht gekennzeichnet"),
    ("SensitivityNormal", "sensitivity:normal", "System.Sensitivity:=0", "sensitivität:normal"),
    ("SensitivityPersonal", "sensitivity:personal", "System.Sensitivity:=1", "sensitivität:persönlich"),
    ("SensitivityPrivate", "sensitivity:private", "System.Sensitivity:=2", "sensitivität:privat"),
    ("SensitivityConfidential", "sensitivity:confidential", "System.Sensitivity:=3", "sensitivität:vertraulich"),
    ("ImportanceHigh", "importance:high", "System.Importance:=5", "wichtigkeit:=5"),
    ("ImportanceNormal", "importance:normal", "System.Importance:=1..4", "wichtigkeit:=1..4"),
    ("ImportanceLow", "importance:low", "System.Importance:=0", "wichtigkeit:=0"),
    ("DateReceived", "received:", "System.Message.DateReceived:", "empfangen:"),
    ("DateSent", "sent:", "System.Message.DateSent:", "gesendet:"),
    ("DateCreated", "created:", "System.DateCreated:", "erstelldatum:"),
    ("DateModified", "modified:", "System.DateModified:", "änderungsdatum:"),
    ("DateCompleted", "datecompleted:", "System.DateCompleted:", "fertiggestellt:"),
    ("DateDue", "due:", "System.DueDate:", "fällig:"),
    ("DateStart", "start:", "System.StartDate:", "start:"),
    ("Today", "today", "System.StructuredQueryType.DateTime#Today", "heute"),
    ("Tomorrow", "tomorrow", "System.StructuredQueryType.DateTime#Tomorrow", "morgen"),
    ("Yesterday", "yesterday", "System.StructuredQueryType.DateTime#Yesterday", "gestern"),
    ("ThisWeek", "thisweek", "System.StructuredQueryType.DateTime#ThisWeek", "diese woche"),
    ("NextWeek", "nextweek", "System.StructuredQueryType.DateTime#NextWeek", "nächste woche"),
    ("LastWeek", "lastweek", "System.StructuredQueryType.DateTime#LastWeek", "letzte woche"),
    ("ThisMonth", "thismonth", "System.StructuredQueryType.DateTime#ThisMonth", "diesen monat"),
    ("NextMonth", "nextmonth", "System.StructuredQueryType.DateTime#NextMonth", "nächsten monat"),
    ("LastMonth", "lastmonth", "System.StructuredQueryType.DateTime#LastMonth", "letzten monat"),
]
COLUMN = {"English - US": 1, "(Universal)": 2, "German - Germany": 3}

# Windows language ids whose search language has its own keywords.
ENGLISH_IDS = {9, 1033, 2057, 3081, 4105, 5129, 6153, 7177, 8201, 9225, 10249, 11273, 12297, 13321, 14345,
               15369, 16393, 17417, 18441}
GERMAN_IDS = {1031, 2055, 3079, 4103, 5127}

ROW = re.compile(r'^\s*\{"(\d+)", "((?:[^"\\]|\\.)*)"\},\s*$')


def language_rows():
    text = TABLE_SOURCE.read_text(encoding="utf-8")
    start = text.index("kLanguages[] = {")
    end = text.index("};", start)
    rows = []
    for line in text[start:end].splitlines()[1:]:
        m = ROW.match(line)
        if not m:
            raise SystemExit(f"unreadable row in {TABLE_SOURCE.name}: {line!r}")
        rows.append((m.group(1), re.sub(r"\\(.)", r"\1", m.group(2))))
    if len(rows) != 241:
        raise SystemExit(f"expected 241 language rows, found {len(rows)}")
    return rows


def attr(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def search_language(lang_id):
    n = int(lang_id)
    if n in ENGLISH_IDS:
        return "English - US"
    if n in GERMAN_IDS:
        return "German - Germany"
    return "Undefined"


def build():
    lines = ['<?xml version="1.0" encoding="UTF-16" standalone="no"?>', '<Localizations Version="2.0">',
             "\t<Languages>"]
    for language in LANGUAGES:
        lines.append(f'\t\t<Language Name="{attr(language)}">')
        lines.append('\t\t\t<Section Name="Search Syntax">')
        lines.append("\t\t\t\t<Properties>")
        for row in KEYWORDS:
            lines.append(f'\t\t\t\t\t<Property {row[0]}="{attr(row[COLUMN[language]])}"/>')
        lines.append("\t\t\t\t</Properties>")
        lines.append("\t\t\t</Section>")
        lines.append("\t\t</Language>")
    lines.append("\t</Languages>")
    lines.append("\t<OSLanguages>")
    for lang_id, name in language_rows():
        lines.append(f'\t\t<OSLanguage ID="{lang_id}" Name="{attr(name)}" Language="{search_language(lang_id)}"/>')
    lines.append("\t</OSLanguages>")
    lines.append("</Localizations>")
    text = "".join(line + "\r\n" for line in lines)
    return b"\xff\xfe" + text.encode("utf-16-le")


def main():
    data = build()
    if "--check" in sys.argv[1:]:
        if not TARGET.exists() or TARGET.read_bytes() != data:
            print(f"{TARGET.relative_to(ROOT)} is out of date; run {pathlib.Path(__file__).name}")
            return 1
        return 0
    TARGET.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
