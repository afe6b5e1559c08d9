"""The museum's web page at the sizes people use, in headless Chromium: a
phone (390 x 844, touch), a small laptop (800 x 600), 1280 x 720 and
1920 x 1080. At each: no horizontal scrolling, the wall and its caption in
sight, the list reachable, the editor's buttons and preview inside the page.
Then the list by touch and by keyboard. Usage: test_screens.py SITE_FOLDER"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SiteTest, wait_for  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SIZES = ((390, 844, True), (800, 600, False), (1280, 720, False), (1920, 1080, False))

BOX = "const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];"


def emulate(driver, width, height, mobile):
    """The page's viewport exactly width x height (a window's own size
    includes the browser's frame, and it has a smallest width)."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})


class ScreensTest(SiteTest):
    def open_at(self, width, height, mobile):
        emulate(self.driver, width, height, mobile)
        self.driver.get(self.url + "index.html")
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready === '1'")))
        self.driver.execute_script("localStorage.clear()")
        self.driver.get(self.url + "index.html")
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready === '1'")))

    def box(self, element):
        return self.driver.execute_script(BOX, element)

    def assert_no_horizontal_scroll(self, where):
        scroll, inner = self.driver.execute_script(
            "return [document.documentElement.scrollWidth, window.innerWidth]")
        self.assertLessEqual(scroll, inner, "%s scrolls sideways" % where)

    def test_every_size(self):
        for width, height, mobile in SIZES:
            with self.subTest(size="%dx%d" % (width, height)):
                self.open_at(width, height, mobile)
                where = "the museum at %dx%d" % (width, height)
                self.assert_no_horizontal_scroll(where)
                # The show paints with its caption, and both are in sight.
                self.assertTrue(wait_for(lambda: self.driver.execute_script(
                    "return tilbex.show.frames > 5 && tilbex.show.captions.length > 0")), where)
                canvas = self.driver.find_element(By.ID, "show")
                left, top, right, bottom = self.box(canvas)
                self.assertGreaterEqual(left, 0, where)
                self.assertLessEqual(right, width, where)
                self.assertGreaterEqual(top, 0, where)
                self.assertLessEqual(bottom, height, where)
                pixels, shown = self.driver.execute_script(
                    "return [tilbex.show.canvas.height, tilbex.show.canvas.getBoundingClientRect().height]")
                scale = shown / pixels
                for c in self.driver.execute_script("return tilbex.show.captions"):
                    self.assertGreaterEqual(c["y"], 0, where)
                    # Its 13-pixel line and the label's 2 pixels under it, on the wall.
                    self.assertLessEqual(top + (c["y"] + 15) * scale, bottom + 0.5, "%s: %r cut off" % (where, c))
                # The wall is not a sliver beside the list.
                self.assertGreater((right - left) * (bottom - top), 0.3 * width * (height - 60), where)
                # The last entry of the list can be brought into sight.
                entries = self.driver.find_elements(By.CSS_SELECTOR, "#painting-list li")
                self.driver.execute_script("arguments[0].scrollIntoView({block: 'nearest'})", entries[-1])
                l, t, r, b = self.box(entries[-1])
                self.assertTrue(0 <= l and r <= width and 0 <= t and b <= height, "%s: last entry at %r" %
                                (where, (l, t, r, b)))
                if width < 700:
                    stage = self.box(self.driver.find_element(By.ID, "stage"))
                    panel = self.box(self.driver.find_element(By.ID, "museum-panel"))
                    self.assertGreaterEqual(panel[1] + 0.5, stage[3], "the list is not below the wall")
                self.assert_no_horizontal_scroll(where)

                # The editor: its buttons and preview inside the page, the
                # preview grown with its column.
                self.driver.execute_script("window.scrollTo(0, 0)")
                self.driver.find_element(By.ID, "create-button").click()
                where = "the editor at %dx%d" % (width, height)
                self.assertTrue(wait_for(lambda: (self.driver.execute_script(
                    "return document.body.dataset.counter || ''")).isdigit()), where)
                self.assert_no_horizontal_scroll(where)
                for button in self.driver.find_elements(By.CSS_SELECTOR, "#editor-view button"):
                    l, t, r, b = self.box(button)
                    self.assertTrue(0 <= l and r <= width, "%s: %s at %r" % (where, button.text, (l, r)))
                preview = self.driver.find_element(By.ID, "preview")
                l, t, r, b = self.box(preview)
                self.assertLessEqual(r, width, where)
                self.assertGreaterEqual(r - l, min(width - 40, 0.4 * width), where)

    def test_a_tap_chooses_without_a_card(self):
        self.open_at(390, 844, True)
        entry = self.driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="44"]')
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", entry)
        l, t, r, b = self.box(entry)
        x, y = (l + r) / 2, (t + b) / 2
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": x, "y": y}] if kind == "touchStart" else []
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.painting") == 44),
                        "the tap did not choose the painting")
        card = self.driver.find_element(By.ID, "hover-card")
        # Well past the card's rest (100 ms): it never opened.
        self.assertFalse(wait_for(lambda: card.is_displayed(), 0.6), "a tap left the hover card open")

    def test_the_list_by_keyboard(self):
        self.open_at(1280, 720, False)
        body = self.driver.find_element(By.TAG_NAME, "body")
        # Tab reaches the list: the chosen entry, the first at the start.
        for _ in range(6):
            if self.driver.execute_script("return document.activeElement.tagName") == "LI":
                break
            body = self.driver.switch_to.active_element
            body.send_keys(Keys.TAB)
        active = self.driver.switch_to.active_element
        self.assertEqual(active.tag_name, "li")
        self.assertEqual(active.get_attribute("data-number"), "0")
        active.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN)
        active = self.driver.switch_to.active_element
        number = int(active.get_attribute("data-number"))
        # Reached with the keyboard, the entry shows its card.
        card = self.driver.find_element(By.ID, "hover-card")
        self.assertTrue(wait_for(lambda: card.is_displayed() and card.get_attribute("data-number") == str(number)))
        active.send_keys(Keys.ENTER)
        self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.painting") == number))
        # End goes to the last entry, inside the list's box.
        active.send_keys(Keys.END)
        active = self.driver.switch_to.active_element
        entries = self.driver.find_elements(By.CSS_SELECTOR, "#painting-list li")
        self.assertEqual(active.get_attribute("data-number"), entries[-1].get_attribute("data-number"))
        _, list_top, _, list_bottom = self.box(self.driver.find_element(By.ID, "painting-list"))
        _, t, _, b = self.box(active)
        self.assertTrue(list_top <= t and b <= list_bottom + 0.5)
        # Every button of the museum takes the focus with Tab.
        focused = set()
        for _ in range(12):
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            focused.add(self.driver.execute_script("return document.activeElement.id"))
        self.assertLessEqual({"full-screen-setting", "fullscreen-button", "museum-button", "create-button"}, focused)

    def test_whole_screen_for_the_show_and_the_preview(self):
        self.open_at(1280, 720, False)
        # The two controls of the museum have names apart.
        self.assertEqual(self.driver.find_element(By.ID, "fullscreen-button").text, "Whole screen")
        self.assertIn("Full Screen presentation", self.driver.find_element(By.ID, "museum-panel").text)
        screen = self.driver.execute_script("return [screen.width, screen.height]")
        for mode, button, box, canvas in ((None, "fullscreen-button", "stage", "tilbex.show.canvas"),
                                          ("create-button", "preview-full-button", "preview-box",
                                           "tilbex.editor.preview")):
            if mode:
                self.driver.find_element(By.ID, mode).click()
            self.driver.find_element(By.ID, button).click()
            self.assertTrue(wait_for(lambda: self.driver.execute_script(
                "return document.fullscreenElement && document.fullscreenElement.id") == box, 5), box)
            # The canvas takes the screen, and paints there.
            size = "return [%s.width, %s.height]" % (canvas, canvas)
            self.assertTrue(wait_for(lambda: self.driver.execute_script(size) == screen, 5), box)
            if mode:
                self.assertTrue(wait_for(lambda: (self.driver.execute_script(
                    "return document.body.dataset.counter || ''")).isdigit(), 20))
            else:
                frames = self.driver.execute_script("return tilbex.show.frames")
                self.assertTrue(wait_for(lambda: self.driver.execute_script("return tilbex.show.frames") > frames + 5))
            self.driver.execute_script("document.exitFullscreen()")
            self.assertTrue(wait_for(lambda: self.driver.execute_script(size) != screen, 5), box)


def main():
    SiteTest.SITE = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
