"""Asking for a file on the demo home: the chips of the question, the matching PDFs, removing a
chip edits the question, and a result's menu shows it in the file manager."""

import datetime
import os
import urllib.parse

from gui import demo
from gui.driver import Failure, Session, run, wait_for
from gui.file_manager import RecordingFileManager

QUESTION = "pdfs from gmail last month"


def arrival(home, path):
    """When the app takes the file to have arrived: its birth time where the home keeps one."""
    if demo.has_birth_times(home):
        return datetime.datetime.now()
    return datetime.datetime.fromtimestamp(os.stat(path).st_mtime)


def expected_pdfs(home):
    """The PDFs in Downloads that came from mail and arrived in the previous calendar month."""
    first = datetime.datetime.now().replace(day=1, hour=0, minute=0, second=0, microsecond=0)
    start = (first - datetime.timedelta(days=1)).replace(day=1)
    names = set()
    downloads = os.path.join(home, "Downloads")
    for name in os.listdir(downloads):
        path = os.path.join(downloads, name)
        if not name.lower().endswith(".pdf"):
            continue
        try:
            origin = os.getxattr(path, "user.xdg.origin.url").decode()
        except OSError:
            continue
        if urllib.parse.urlsplit(origin).hostname == "mail.google.com" and start <= arrival(home, path) < first:
            names.add(name)
    return names


def result_rows(s):
    return {node.name for node in s.query("list item")}


def question_text(s):
    field = s.find("text", "Ask for a file")
    return field.queryText().getText(0, -1)


def main(build_dir):
    with Session(build_dir, name="ask") as s:
        home = s.make_demo_home()
        expected = expected_pdfs(home)
        if not expected:
            raise Failure("the demo home holds no PDF from mail that arrived last month")
        s.write_settings(onboarded=True)
        with RecordingFileManager(s) as manager:
            s.start_app()
            s.activate_window("Sorvanta")
            s.find("push button", "Home")
            s.key("ctrl+f")
            field = s.find("text", "Ask for a file")
            s.click(field)
            s.type(QUESTION)
            wait_for(lambda: question_text(s) == QUESTION, timeout=10, what="the question in the search box")

            for chip in ("Kind PDF", "From Gmail", "When Last month"):
                s.find("label", chip)
            # Sources come with the text index's first run over Downloads.
            wait_for(lambda: result_rows(s) == expected, timeout=90,
                     what=f"exactly the PDFs {sorted(expected)} (shown: {sorted(result_rows(s))})")
            s.screenshot("results", "Sorvanta")

            s.click(s.find("push button", "Remove Gmail"))
            wait_for(lambda: question_text(s) == "pdfs last month", timeout=10,
                     what=f"the question without its source (now {question_text(s)!r})")
            wait_for(lambda: not s.query("label", "From Gmail"), timeout=10, what="the From chip to go")
            s.find("label", "Kind PDF")
            s.find("label", "When Last month")
            s.screenshot("chip-removed", "Sorvanta")

            name = sorted(expected)[0]
            row = s.find("list item", name)
            s.click(row, button=3)
            titles = lambda: [node.name for node in s.query("menu item")]
            wait_for(lambda: titles() == ["Open", "Show in Folder", "Copy path"], timeout=10,
                     what=f"the file menu (items: {titles()})")
            s.screenshot("file-menu", "Sorvanta")
            s.click(s.find("menu item", "Show in Folder"))
            calls = manager.wait_for_call()
            wanted = os.path.join(home, "Downloads", name)
            if len(calls) != 1 or calls[0]["method"] != "ShowItems" or len(calls[0]["uris"]) != 1:
                raise Failure(f"the file manager was asked {calls}")
            shown = urllib.parse.urlsplit(calls[0]["uris"][0])
            if shown.scheme != "file" or urllib.parse.unquote(shown.path) != wanted:
                raise Failure(f"the file manager was asked to show {calls[0]['uris'][0]}, not {wanted}")


if __name__ == "__main__":
    run(main)
