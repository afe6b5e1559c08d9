"""The museum's web page in headless Chromium, used as a person would: the
show, the painting list and its hover card, the editor and its live
preview, the painting kept over a reload, and an exported painting opened
from disk. Usage: test_page.py SITE_FOLDER TILBEX_TOOL"""
import base64
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SiteTest, wait_for  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SITE = TOOL = ""
HEAVIEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "heaviest_script.py")

CANVAS_BYTES = """
const c = document.getElementById(arguments[0]);
const b = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let s = '';
for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
return btoa(s);
"""

# A script that answers after two display frames: at once where the page's
# thread is free.
ANSWERS = "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(1)))"


def canvas_rgb(driver, canvas_id):
    rgba = base64.b64decode(driver.execute_script(CANVAS_BYTES, canvas_id))
    return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, size, depth, _ = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, data[len(data) - width * height * 3:]


def wait_ready(driver):
    return wait_for(lambda: driver.execute_script("return document.body.dataset.ready === '1'"))


class PageTest(SiteTest):
    def open_page(self, fragment=""):
        self.driver.get(self.url + "index.html" + fragment)
        self.assertTrue(wait_ready(self.driver), "the page did not start")

    def test_show_paints(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        # Past the first frames of the painting, two looks a second apart differ.
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.frames") > 20))
        first = self.driver.get_screenshot_as_png()
        time.sleep(1.0)
        second = self.driver.get_screenshot_as_png()
        self.assertNotEqual(first, second, "the show does not move")
        captions = self.driver.execute_script("return tilbex.show.captions")
        self.assertGreater(len(captions), 0, "no caption under the frame")
        # Its lines, 13 pixels high, and the label's 2 pixels below them lie
        # wholly on the wall.
        height = self.driver.execute_script("return tilbex.show.canvas.height")
        for c in captions:
            self.assertLessEqual(c["y"] + 15, height, "the caption %r is cut off" % c["text"])

    def test_frames_equal_the_tools(self):
        self.open_page()
        with tempfile.TemporaryDirectory() as work:
            # 44 at 1120 is at the peak of its flash, at 1190 near its end; 48 at 300 in its fade-in.
            for source, seed, size, frame in (("44", 7, (320, 240), 100), ("90001", 123, (200, 150), 40),
                                              ("48", 1, (160, 120), 300), ("44", 3, (203, 150), 1120),
                                              ("44", 5, (160, 120), 1190)):
                path = os.path.join(work, "frame.ppm")
                subprocess.run([TOOL, "render", source, "--out", path, "--size", "%dx%d" % size,
                                "--frame", str(frame), "--seed", str(seed)], check=True)
                width, height, expected = read_ppm(path)
                failure = self.driver.execute_script("return tilbex.renderFrame(arguments[0], arguments[1], "
                                                     "arguments[2], arguments[3], arguments[4])",
                                                     source, seed, width, height, frame)
                self.assertEqual(failure, "")
                self.assertEqual(canvas_rgb(self.driver, "show"), expected,
                                 "frame %d of %s differs from tilbex render" % (frame, source))

    def test_late_frames_of_every_painting_equal_the_tools(self):
        # Frame 1600 of every painting, and the SGA effects' waves late in 52
        # (cells) and 90002 (boxes), one after another in the same module, as
        # a visitor's renders follow each other: each starts from rest, as the
        # tool's do.
        self.open_page()
        listing = subprocess.run([TOOL, "list"], stdout=subprocess.PIPE, text=True, check=True).stdout
        numbers = [line.split()[1] for line in listing.splitlines()
                   if len(line.split()) > 2 and line.split()[1] not in ("0", "1") and line.split()[2] == "enabled"]
        frames = [(number, 1600) for number in numbers] + [("52", 1250), ("52", 1699), ("90002", 1450), ("90002", 1899)]
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "frame.ppm")
            for source, frame in frames:
                subprocess.run([TOOL, "render", source, "--out", path, "--size", "160x120", "--frame", str(frame),
                                "--seed", "7"], check=True)
                width, height, expected = read_ppm(path)
                failure = self.driver.execute_script("return tilbex.renderFrame(arguments[0], 7, 160, 120, "
                                                     "arguments[1])", source, frame)
                self.assertEqual(failure, "")
                self.assertEqual(canvas_rgb(self.driver, "show"), expected,
                                 "frame %d of %s differs from tilbex render" % (frame, source))

    def test_hover_card_plays_the_thumbnail(self):
        self.open_page()
        entry = self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="44"]')
        ActionChains(self.driver).move_to_element(entry).move_by_offset(3, 0).perform()
        card = self.driver.find_element(By.ID, "hover-card")
        self.assertTrue(wait_for(lambda: card.is_displayed() and int(card.get_attribute("data-frames") or 0) > 30))
        self.assertIn("Carnival Glass", card.text)
        first = canvas_rgb(self.driver, "thumbnail")
        time.sleep(0.5)
        self.assertNotEqual(canvas_rgb(self.driver, "thumbnail"), first, "the thumbnail does not play")
        # A playlist shows its texts without a picture.
        playlist = self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="0"]')
        ActionChains(self.driver).move_to_element(playlist).move_by_offset(2, 0).perform()
        self.assertTrue(wait_for(lambda: card.get_attribute("data-number") == "0"))
        self.assertFalse(self.driver.find_element(By.ID, "thumbnail").is_displayed())
        # Choosing an entry shows it and keeps the choice.
        entry.click()
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.painting") == 44))
        self.open_page()
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.painting") == 44))

    def captions(self):
        return self.driver.execute_script("return tilbex.show.captions.map((c) => c.text)")

    def test_the_heaviest_painting_compiles_while_the_page_answers(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "heaviest.tbs")
            subprocess.run([sys.executable, HEAVIEST, path], check=True)
            with open(path) as f:
                heaviest = f.read()
        self.driver.execute_script(
            "const t = tilbex; t.M.FS.writeFile(t.api.user_script_path(), arguments[0]);"
            "t.api.museum_release(); t.list.build(); t.persist()", heaviest)
        mine = self.driver.find_element(By.XPATH, '//ul[@id="painting-list"]/li[text()="Heaviest"]')
        number = int(mine.get_attribute("data-number"))

        def choose_heaviest():
            mine.click()
            # The placeholder while it compiles.
            self.assertTrue(wait_for(lambda: self.driver.execute_script(
                "return tilbex.show.compiling && tilbex.show.worker.waiting")), "no compilation")
            self.assertEqual(self.captions(), ["Loading..."])

        choose_heaviest()
        # Meanwhile the page answers at once: a script, two display frames,
        # and the hover card of another painting plays its thumbnail.
        started = time.monotonic()
        self.assertEqual(self.driver.execute_async_script(ANSWERS), 1)
        self.assertLess(time.monotonic() - started, 1.0, "the page waits for the compilation")
        entry = self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="44"]')
        ActionChains(self.driver).move_to_element(entry).move_by_offset(3, 0).perform()
        card = self.driver.find_element(By.ID, "hover-card")
        self.assertTrue(wait_for(lambda: card.is_displayed() and int(card.get_attribute("data-frames") or 0) > 10))
        # Choosing another painting gives the compilation up: that one plays.
        ended = self.driver.execute_script("return tilbex.show.worker.ended")
        entry.click()
        self.assertEqual(self.driver.execute_script("return tilbex.show.worker.ended"), ended + 1)
        frames = self.driver.execute_script("return tilbex.show.frames")
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.painting") == 44
                                 and self.driver.execute_script("return tilbex.show.frames") > frames + 20))
        # Chosen again and left to compile, the painting or its "No picture" follows.
        choose_heaviest()
        self.assertTrue(wait_for(lambda: not self.driver.execute_script("return tilbex.show.compiling"), 180))
        self.assertIn(self.captions()[:1], (["Heaviest"], ["No picture"]))
        if self.captions()[0] == "Heaviest":
            self.assertEqual(self.driver.execute_script("return tilbex.show.painting"), number)

    def editor_text(self):
        return self.driver.execute_script("return tilbex.editor.cm.getValue()")

    def counter(self):
        return self.driver.execute_script("return document.body.dataset.counter || ''")

    def type_at(self, line, column, *keys):
        """Puts the cursor at (line, column), both from 1, and types the keys."""
        self.driver.execute_script("tilbex.editor.cm.focus(); tilbex.editor.cm.setCursor(arguments[0], arguments[1])",
                                   line - 1, column - 1)
        self.driver.find_element(By.CSS_SELECTOR, ".CodeMirror textarea").send_keys(*keys)

    def test_editor_errors_mending_and_keeping(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        self.driver.find_element(By.ID, "create-button").click()
        # The sample paints, with its counter going up.
        self.assertTrue(wait_for(lambda: self.counter().isdigit() and int(self.counter()) > 5))
        sample = self.editor_text()
        self.assertEqual(self.driver.execute_script("return tilbex.editor.cm.getLine(26)"), "set centre-y to 300")

        # "to" becomes "ot" in line 27: the worded error in the notes, the line marked.
        self.type_at(27, 16, Keys.BACKSPACE, Keys.BACKSPACE, "ot")
        notes = self.driver.find_element(By.ID, "notes")
        self.assertTrue(wait_for(lambda: notes.text == "Error in line 27: wrong syntax ot", 20), notes.text)
        marked = self.driver.execute_script(
            "const cm = tilbex.editor.cm; const out = [];"
            "for (let i = 0; i < cm.lineCount(); ++i) if (/error-line/.test(cm.lineInfo(i).bgClass || '')) out.push(i + 1);"
            "return out;")
        self.assertEqual(marked, [27])
        self.assertEqual(self.counter(), "", "the preview still shows a picture")
        # The gutter marks it too, and the strip takes the cursor there.
        self.assertEqual(self.driver.execute_script(
            "const cm = tilbex.editor.cm; const out = [];"
            "for (let i = 0; i < cm.lineCount(); ++i) if ((cm.lineInfo(i).gutterMarkers || {})['error-gutter']) out.push(i + 1);"
            "return out;"), [27])
        self.driver.execute_script("tilbex.editor.cm.setCursor(0, 0)")
        notes.click()
        self.assertEqual(self.driver.execute_script("return tilbex.editor.cm.getCursor().line"), 26)

        # Undo mends it: the notes clear, the marks go and the painting plays.
        for _ in range(6):
            if self.editor_text() == sample:
                break
            self.driver.find_element(By.CSS_SELECTOR, ".CodeMirror textarea").send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.editor_text(), sample)
        self.assertTrue(wait_for(lambda: notes.text == "" and self.counter().isdigit() and int(self.counter()) > 3, 20))
        self.assertEqual(self.driver.execute_script(
            "return /error-line/.test(tilbex.editor.cm.lineInfo(26).bgClass || '')"), False)
        self.assertIsNone(self.driver.execute_script("return tilbex.editor.cm.lineInfo(26).gutterMarkers"))

        # Stop holds the frame, Step on moves it by one.
        self.driver.find_element(By.ID, "stop-button").click()
        time.sleep(0.2)
        held = int(self.counter())
        time.sleep(0.3)
        self.assertEqual(int(self.counter()), held)
        self.driver.find_element(By.ID, "step-button").click()
        self.assertTrue(wait_for(lambda: self.counter() == str(held + 1), 5), self.counter())
        self.driver.find_element(By.ID, "rewind-button").click()
        self.assertTrue(wait_for(lambda: self.counter() == "0", 5), self.counter())
        self.driver.find_element(By.ID, "play-button").click()

        # A new title, saved: the painting joins the list and outlives a reload.
        self.type_at(10, 24, " at dusk")
        self.driver.find_element(By.ID, "save-button").click()
        # Saved before the pause: the preview compiles the text at once.
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.api.setting_read('TemplateId', 0)")
                                 == -1, 20))
        self.open_page()
        self.assertIn("title My first painting at dusk", self.editor_text())
        mine = self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="4294967295"]')
        self.assertEqual(mine.text, "My first painting at dusk")
        # Saving a painting that paints made it the one the show shows.
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.painting")
                                 == 4294967295))

    def test_a_long_compilation_gives_way_to_the_next_edit(self):
        self.open_page()
        self.driver.find_element(By.ID, "create-button").click()
        self.assertTrue(wait_for(lambda: self.counter().isdigit()))
        sample = self.editor_text()
        # Hundreds of attractors: seconds of compiling in the worker.
        heavy = ("catalog# 100\ntitle Heavy\npaint 1\n" + "attractor 3\nenergy 1 1 1\nfrequency 1 1 1\n"
                 "phase 0 0 0\nquality 1 1 1\ndivergence harmonic\nangle 0\nfocus 0 0\noffset 0 0\n"
                 "period 10 10\nsub-period 20 20\ndistortion 1 1\nsaturation 1\n" * 300 + "end\n")
        self.driver.execute_script("tilbex.editor.cm.setValue(arguments[0]); tilbex.editor.compileNow()", heavy)
        self.assertTrue(self.driver.execute_script("return tilbex.editor.compiling"))
        # The page answers at once, and the next edit stops the compilation.
        started = time.monotonic()
        self.driver.execute_script("tilbex.editor.cm.setValue(arguments[0])", sample)
        self.assertLess(time.monotonic() - started, 1.0)
        self.assertEqual(self.driver.execute_script("return tilbex.editor.stopped"), 1)
        compiled = int(self.driver.execute_script("return document.body.dataset.compiled || 0"))
        self.assertTrue(wait_for(lambda: int(self.driver.execute_script(
            "return document.body.dataset.compiled || 0")) > compiled and self.counter().isdigit(), 20))
        self.assertEqual(self.driver.find_element(By.ID, "notes").text, "")

    def open_editor_fresh(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        self.driver.find_element(By.ID, "create-button").click()
        self.assertTrue(wait_for(lambda: self.counter().isdigit()))

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def link_for(self, script):
        return self.driver.execute_script("return tilbex.share.address(arguments[0])", script)

    def test_a_link_never_takes_the_place_of_a_draft_unasked(self):
        self.open_editor_fresh()
        self.type_at(10, 24, " drafted")
        draft = self.editor_text()
        shared = draft.replace("title My first painting drafted", "title From a friend")
        link = self.link_for(shared)
        # The link opened in the page, and opened anew (the draft stored on
        # the way out, without waiting for the pause), asks first.
        for fresh in (False, True):
            if fresh:
                self.driver.get("about:blank")
            self.driver.get(link)
            alert = wait_for(lambda: self.alert(), 10)
            self.assertIsNotNone(alert, "no question before the draft is replaced")
            alert.dismiss()
            self.assertTrue(wait_ready(self.driver))
            self.assertEqual(self.editor_text(), draft)
            self.assertIn("not opened", self.status())

        # Said yes: the link's painting, the address cleaned, the draft back with Undo.
        self.driver.get("about:blank")
        self.driver.get(link)
        wait_for(lambda: self.alert(), 10).accept()
        self.assertTrue(wait_ready(self.driver))
        self.assertEqual(self.editor_text(), shared)
        self.assertNotIn("#script=", self.driver.current_url)
        self.driver.execute_script("tilbex.editor.cm.undo()")
        self.assertEqual(self.editor_text(), draft)
        self.driver.execute_script("tilbex.editor.cm.redo()")
        # An edit after it outlives a reload: the link's text does not come back.
        self.type_at(10, 20, " and me")
        self.driver.refresh()
        self.assertTrue(wait_ready(self.driver))
        self.assertIsNone(self.alert())
        self.assertIn("title From a friend and me", self.editor_text())

        # Without a draft of its own, a link opens at once; a cut one
        # (\"abc\" is not UTF-8 text) changes nothing and says so.
        for fragment, opened in (("#script=abc", False), ("#script=a", False), ("#script=%%%", False),
                                 (link[link.index("#"):], True)):
            self.driver.execute_script("localStorage.clear()")
            self.driver.get("about:blank")
            self.driver.get(self.url + "index.html" + fragment)
            self.assertIsNone(wait_for(lambda: self.alert(), 1), fragment)
            self.assertTrue(wait_ready(self.driver))
            sample = self.driver.execute_script("return tilbex.api.sample_text().replace(/\\r\\n?/g, '\\n')")
            self.assertEqual(self.editor_text(), shared if opened else sample, fragment)
            self.assertNotIn("#script=", self.driver.current_url, fragment)
            if not opened:
                self.assertIn("cannot be read", self.status(), fragment)
                self.assertNotIn("\ufffd", self.driver.execute_script("return localStorage.getItem('tilbex/draft') || ''"))

    def alert(self):
        try:
            alert = self.driver.switch_to.alert
            alert.text
            return alert
        except Exception:
            return None

    def test_a_save_the_browser_refuses_is_reported_and_not_listed(self):
        self.open_editor_fresh()
        self.type_at(10, 24, " kept")
        self.fill_storage()
        self.driver.find_element(By.ID, "save-button").click()
        self.assertIn("Not saved", self.status())
        self.assertIn("full", self.status())
        mine = self.driver.find_elements(By.CSS_SELECTOR, '#painting-list li[data-number="4294967295"]')
        self.assertEqual(mine, [], "the list shows a painting that was not kept")
        self.assertIsNone(self.driver.execute_script("return tilbex.editor.savedText()"))
        # With room again the same Save keeps it, and it outlives a reload.
        self.driver.execute_script(
            "for (const k of Object.keys(localStorage)) if (k.startsWith('filler/')) localStorage.removeItem(k)")
        self.driver.find_element(By.ID, "save-button").click()
        self.assertEqual(self.status(), "Saved")
        self.open_page()
        mine = self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="4294967295"]')
        self.assertEqual(mine.get_attribute("textContent"), "My first painting kept")

    def test_a_choice_the_browser_refuses_to_keep_is_reported_in_the_museum(self):
        self.open_page()
        entries = self.driver.find_elements(By.CSS_SELECTOR, "#painting-list li")
        self.fill_storage()
        entries[4].click()
        strip = self.driver.find_element(By.ID, "museum-status")
        self.assertIn("Not kept", strip.text)
        self.assertIn("full", strip.text)
        # With room again the next choice is kept, and the words go.
        self.driver.execute_script(
            "for (const k of Object.keys(localStorage)) if (k.startsWith('filler/')) localStorage.removeItem(k)")
        entries[5].click()
        self.assertEqual(strip.text, "")
        chosen = entries[5].get_attribute("data-number")
        self.open_page()
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[aria-selected="true"]')
                         .get_attribute("data-number"), chosen)

    def fill_storage(self):
        """The page's storage filled up by something else of the same site."""
        self.driver.execute_script(
            "const chunk = 'x'.repeat(256 * 1024); let i = 0;"
            "try { for (;;) localStorage.setItem('filler/' + i++, chunk); } catch (e) {}"
            "try { for (let small = 'y'.repeat(1024);;) localStorage.setItem('filler/' + i++, small); } catch (e) {}")

    def test_shortcuts_on_the_buttons_titles(self):
        self.open_editor_fresh()
        for button, key in (("save-button", "Ctrl+S"), ("reload-button", "Ctrl+Enter"), ("stop-button", "Escape")):
            self.assertIn(key, self.driver.find_element(By.ID, button).get_attribute("title"))
        textarea = self.driver.find_element(By.CSS_SELECTOR, ".CodeMirror textarea")
        self.driver.execute_script("tilbex.editor.cm.focus()")
        # Escape stops the preview.
        textarea.send_keys(Keys.ESCAPE)
        time.sleep(0.2)
        held = self.counter()
        time.sleep(0.3)
        self.assertEqual(self.counter(), held)
        # Ctrl+Enter compiles the edit at once, without the pause, and plays.
        compiled = int(self.driver.execute_script("return document.body.dataset.compiled || 0"))
        self.type_at(10, 24, " quick", Keys.CONTROL, Keys.ENTER)
        self.assertTrue(wait_for(lambda: int(self.driver.execute_script(
            "return document.body.dataset.compiled || 0")) > compiled, 1.5), "Ctrl+Enter waited for the pause")
        self.assertTrue(wait_for(lambda: self.counter() != held and self.counter().isdigit()))
        # Ctrl+S saves, with the browser's own Save kept out of the way.
        textarea.send_keys(Keys.CONTROL, "s")
        self.assertTrue(wait_for(lambda: self.status() == "Saved", 5), self.status())
        self.assertIn("title My first painting quick", self.driver.execute_script("return tilbex.editor.savedText()"))

    def test_a_text_the_museum_would_not_read_is_named(self):
        self.open_editor_fresh()
        sample = self.editor_text()
        notes = self.driver.find_element(By.ID, "notes")
        cases = (
            # Over the limit by one byte (é is two bytes of UTF-8).
            (sample + "#" * (65535 - len(sample.encode()) - 1) + "\u00e9",
             "This text is too large for a script (more than 65535 bytes)"),
            (sample + "\u0000# the rest", "A NUL byte in line %d ends the script there" % (sample.count("\n") + 1)),
            (sample.replace("\nend\n", "\n\u0000end\n", 1), "; a NUL byte in line"),
        )
        for text, words in cases:
            self.driver.execute_script("tilbex.editor.cm.setValue(arguments[0]); tilbex.editor.compileNow()", text)
            self.assertTrue(wait_for(lambda: words in notes.text, 20), "%r: %r" % (words, notes.text))
        # Exactly at the limit it compiles; Save refuses a text over it.
        self.driver.execute_script("tilbex.editor.cm.setValue(arguments[0]); tilbex.editor.compileNow()",
                                   sample + "#" * (65535 - len(sample.encode())))
        self.assertTrue(wait_for(lambda: notes.text == "" and self.counter().isdigit(), 20), notes.text)
        self.driver.execute_script("tilbex.editor.cm.setValue(arguments[0])", cases[0][0])
        self.driver.find_element(By.ID, "save-button").click()
        self.assertIn("Not saved: this text is too large for a script", self.status())
        self.assertIsNone(self.driver.execute_script("return tilbex.editor.savedText()"))

    def test_the_draft_is_stored_after_a_pause_not_on_every_key(self):
        self.open_editor_fresh()
        self.driver.execute_script(
            "window.draftWrites = 0; const set = Storage.prototype.setItem;"
            "Storage.prototype.setItem = function (k, v) { if (k === 'tilbex/draft') ++window.draftWrites;"
            " return set.call(this, k, v); }")
        self.type_at(10, 24, " one two three")
        self.assertEqual(self.driver.execute_script("return window.draftWrites"), 0)
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return window.draftWrites") == 1, 5))
        self.assertIn("title My first painting one two three",
                      self.driver.execute_script("return localStorage.getItem('tilbex/draft')"))
        # An edit just before the page goes is stored as it goes.
        self.type_at(10, 24, " four")
        self.driver.refresh()
        self.assertTrue(wait_ready(self.driver))
        self.assertIn("title My first painting four one two three", self.editor_text())

    def test_shared_link_and_file(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        self.driver.find_element(By.ID, "create-button").click()
        self.assertTrue(wait_for(lambda: self.counter().isdigit()))
        sample = self.editor_text()
        # The sample as it is, and a script in error, are not shared; the
        # refusal speaks of sharing, the page's own word.
        for edit, words in ((None, "You didn't seem to edit this script."),
                            ("title", "You have made an error in the script. Fix it and then share it.")):
            if edit:
                self.type_at(27, 16, Keys.BACKSPACE, Keys.BACKSPACE, "ot", Keys.CONTROL, Keys.ENTER)
                self.assertTrue(wait_for(lambda: "Error in line 27" in self.driver.find_element(By.ID, "notes").text))
            self.driver.find_element(By.ID, "share-link-button").click()
            alert = self.driver.switch_to.alert
            self.assertEqual(alert.text, words)
            alert.accept()
        self.driver.execute_script("tilbex.editor.cm.setValue(arguments[0])", sample)
        self.type_at(10, 24, " shared")
        self.assertTrue(wait_for(lambda: self.driver.execute_script(
            "return tilbex.editor.compiledNumber() !== 0"), 20))
        # The link carries the script: opened, the editor has it and paints it.
        self.driver.find_element(By.ID, "share-link-button").click()
        link = self.driver.find_element(By.ID, "share-link").get_attribute("value")
        self.assertIn("#script=", link)
        script = self.editor_text()
        self.driver.execute_script("localStorage.clear()")
        self.driver.get("about:blank")
        self.driver.get(link)
        self.assertTrue(wait_ready(self.driver))
        self.assertEqual(self.editor_text(), script)
        self.assertTrue(wait_for(lambda: self.counter().isdigit(), 20))
        # The file plays from disk with the painting's title.
        with tempfile.TemporaryDirectory() as downloads:
            self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
            self.driver.find_element(By.ID, "share-file-button").click()
            path = os.path.join(downloads, "painting.html")
            self.assertTrue(wait_for(lambda: os.path.exists(path), 20), os.listdir(downloads))
            self.driver.get("file://" + path)
            self.assertTrue(wait_for(lambda: self.driver.execute_script(
                "return Number(document.body.dataset.frames || 0) > 20")))
            self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "My first painting shared")
            frames = lambda: int(self.driver.execute_script("return document.body.dataset.frames || 0"))
            # Pause holds the picture, Restart starts it over.
            self.driver.find_element(By.ID, "pause-button").click()
            time.sleep(0.1)
            held = frames()
            time.sleep(0.3)
            self.assertEqual(frames(), held, "Pause does not hold the painting")
            self.driver.find_element(By.ID, "pause-button").click()
            self.driver.find_element(By.ID, "restart-button").click()
            self.assertTrue(wait_for(lambda: frames() < held))
            # The canvas follows the window, and the painting plays on at the new size.
            try:
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                            {"width": 640, "height": 700, "deviceScaleFactor": 1, "mobile": False})
                self.assertTrue(wait_for(lambda: self.driver.execute_script(
                    "return document.getElementById('painting').width") == 608, 5))
                size = self.driver.execute_script("const c = document.getElementById('painting');"
                                                  "return [c.width, c.height, document.documentElement.scrollWidth]")
                self.assertEqual(size, [608, 456, 640])
                moved = frames()
                self.assertTrue(wait_for(lambda: frames() > moved + 20))
            finally:
                self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            # Made in the museum's page, it leads back to the editor with its script.
            back = self.driver.find_element(By.ID, "editor-link").get_attribute("href")
            self.assertTrue(back.startswith(self.url + "index.html#script="), back)
            self.driver.execute_script("localStorage.clear()")
            self.driver.get(back)
            self.assertTrue(wait_ready(self.driver))
            self.assertEqual(self.editor_text(), script)

    def test_exported_painting_plays_from_disk(self):
        with tempfile.TemporaryDirectory() as work:
            out = os.path.join(work, "painting.html")
            subprocess.run([TOOL, "export", "44", "--out", out, "--player", os.path.join(SITE, "player.html")],
                           check=True)
            self.driver.get("file://" + out)
            self.assertTrue(wait_for(lambda: self.driver.execute_script(
                "return Number(document.body.dataset.frames || 0) > 20")), "the exported painting does not play")
            self.assertIn("Carnival Glass", self.driver.find_element(By.TAG_NAME, "h1").text)
            self.assertTrue(self.driver.find_element(By.ID, "notes").text)
            first = canvas_rgb(self.driver, "painting")
            time.sleep(0.5)
            self.assertNotEqual(canvas_rgb(self.driver, "painting"), first)
            # A script written on the desktop, in its 8-bit code page, keeps its characters.
            mine = os.path.join(work, "mine.tbs")
            with open(mine, "wb") as f:
                f.write(b"catalog# 100\ntitle Caf\xe9 \x93Noir\x94\npaint 1\ncolor red\nend\n")
            subprocess.run([TOOL, "export", mine, "--out", out, "--player", os.path.join(SITE, "player.html")],
                           check=True)
            self.driver.get("file://" + out)
            self.assertTrue(wait_for(lambda: self.driver.find_element(By.TAG_NAME, "h1").text))
            self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "Caf\u00e9 \u201cNoir\u201d")
            # Made by the tool, it knows no museum to open it in.
            self.assertFalse(self.driver.find_element(By.ID, "editor-link").is_displayed())
            # The heaviest painting compiles in the file's worker: the page answers meanwhile.
            heaviest = os.path.join(work, "heaviest.tbs")
            subprocess.run([sys.executable, HEAVIEST, heaviest], check=True)
            subprocess.run([TOOL, "export", heaviest, "--out", out, "--player", os.path.join(SITE, "player.html")],
                           check=True)
            self.driver.get("file://" + out)
            self.assertTrue(wait_for(lambda: self.driver.execute_script("return typeof send === 'function'")))
            started = time.monotonic()
            self.assertEqual(self.driver.execute_async_script(ANSWERS), 1)
            self.assertLess(time.monotonic() - started, 1.0, "the exported page waits for the compilation")
            self.assertIsNone(self.driver.execute_script("return document.body.dataset.frames"))


def main():
    global SITE, TOOL
    SITE, TOOL = sys.argv[1], sys.argv[2]
    SiteTest.SITE = SITE
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)


if __name__ == "__main__":
    main()
