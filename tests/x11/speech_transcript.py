#!/usr/bin/python3
"""Prints what a screen reader handed to speech-dispatcher, one utterance
a line, from the server's log at log level 5. The screen reader sends SSML
with a mark before each word; the marks and tags are dropped and the
entities turned back into characters, so that each line is the text that
was spoken. Line breaks inside an utterance become blanks.

    speech_transcript.py <speech-dispatcher.log>
"""
import html
import re
import sys

QUEUED = re.compile(r"Queueing message \|(.*?)\| with priority \d+", re.DOTALL)
TAG = re.compile(r"<[^>]*>")


def utterances(log: str):
    for message in QUEUED.finditer(log):
        text = html.unescape(TAG.sub("", message.group(1)))
        yield " ".join(text.split())


def main() -> int:
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
            for line in utterances(log.read()):
                print(line)
    except FileNotFoundError:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
