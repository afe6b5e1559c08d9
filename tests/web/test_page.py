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
from browser import chromium, serve, wait_for  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SITE = TOOL = ""
HEAVIEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "heaviest_script.py")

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


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(SITE)
        cls.url = cls.server.__enter__()
        cls.browser = chromium()
        cls.driver = cls.browser.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.browser.__exit__(None, None, None)
        cls.server.__exit__(None, None, None)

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

        # Undo mends it: the notes clear, the mark goes and the painting plays.
        for _ in range(6):
            if self.editor_text() == sample:
                break
            self.driver.find_element(By.CSS_SELECTOR, ".CodeMirror textarea").send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.editor_text(), sample)
        self.assertTrue(wait_for(lambda: notes.text == "" and self.counter().isdigit() and int(self.counter()) > 3, 20))
        self.assertEqual(self.driver.execute_script(
            "return /error-line/.test(tilbex.editor.cm.lineInfo(26).bgClass || '')"), False)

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

    def test_shared_link_and_file(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        self.driver.find_element(By.ID, "create-button").click()
        self.assertTrue(wait_for(lambda: self.counter().isdigit()))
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
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
