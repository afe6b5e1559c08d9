"""The gallery as a visitor sees it, in headless Chromium through Selenium:
a painting sent with the module's form is in the gallery, its card moves
under the pointer (the preview, fetched only then), its page plays it
(two screenshots differ) under the pages' content security policy, and the
web editor's Publish button sends the edited painting to the gallery.

Usage: browser_test.py TILBEX FIXTURES SITE [--picture PNG]"""
import base64
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs", "web"))
from browser import chromium, wait_for  # noqa: E402
from selenium.common.exceptions import NoAlertPresentException  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

TOOL, FIXTURES, SITE = sys.argv[1], sys.argv[2], sys.argv[3]
PICTURE = sys.argv[sys.argv.index("--picture") + 1] if "--picture" in sys.argv else ""
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(FIXTURES)))
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def alert_of(driver):
    try:
        return driver.switch_to.alert
    except NoAlertPresentException:
        return None


def post(url, script_path):
    form = subprocess.run([TOOL, "gallery", "form", script_path], capture_output=True, check=True).stdout
    run = subprocess.run(["curl", "-s", "-H", "Content-type: application/x-www-form-urlencoded",
                          "--data-binary", "@-", url + "contribute"], input=form, capture_output=True, check=True)
    return run.stdout.decode()


def main():
    work = tempfile.mkdtemp(prefix="tilbex-gallery-browser-")
    server = subprocess.Popen([TOOL, "gallery", "serve", "--data", os.path.join(work, "data"), "--port", "0",
                               "--posts-per-minute", "0", "--player", os.path.join(SITE, "player.html"),
                               "--site", SITE], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    url = server.stdout.readline().rsplit(" at ", 1)[1].strip()
    try:
        answer = post(url, os.path.join(SOURCE, "resources", "sample.tbs"))
        check("Thank you" in answer, "the painting is taken")
        for name in ("tools/attractor.tbs", "script-every-statement.tbs", "tools/endless.tbs",
                     "gallery/hostile-title.tbs"):
            post(url, os.path.join(FIXTURES, name))
        with chromium(width=900, height=700) as driver:
            driver.get(url)
            cards = driver.find_elements(By.CSS_SELECTOR, ".card a")
            check(len(cards) >= 2, "the gallery shows the cards")
            check(driver.execute_script("return document.querySelectorAll('script').length") == 0,
                  "a title of markup makes no element")
            if PICTURE:
                wait_for(lambda: driver.execute_script(
                    "return [...document.images].every(i => i.complete && i.naturalWidth > 0)"))
                driver.save_screenshot(PICTURE)
            # The animated preview comes only with the pointer, over the card.
            gifs = "return performance.getEntriesByType('resource').filter(e => e.name.endsWith('.gif')).length"
            check(driver.execute_script(gifs) == 0, "the listing fetches no preview")
            moving = driver.find_elements(By.CSS_SELECTOR, ".card a.moving")
            check(moving, "the cards have their previews")
            if moving:
                ActionChains(driver).move_to_element(moving[-1]).perform()
                check(wait_for(lambda: driver.execute_script(gifs) == 1, timeout=30), "a hover fetches its preview")
                check(wait_for(lambda: driver.execute_script(
                    "const i = arguments[0].querySelector('img'); return getComputedStyle(i).visibility",
                    moving[-1]) == "hidden", timeout=10), "the hover shows the preview over the thumbnail")
            driver.get(url + "p/1")
            frame = driver.find_element(By.ID, "player")
            driver.switch_to.frame(frame)
            painted = wait_for(lambda: driver.execute_script(
                "const c = document.getElementById('painting');"
                "if (!c || !c.width) return false;"
                "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                "for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) return true;"
                "return false;"), timeout=60)
            check(painted, "the player paints the painting")
            canvas = driver.find_element(By.ID, "painting")
            first = canvas.screenshot_as_png
            second = wait_for(lambda: (lambda shot: shot if shot != first else None)(canvas.screenshot_as_png),
                              timeout=30)
            check(second is not None, "the painting plays (two screenshots differ)")
            error = driver.find_element(By.ID, "error").text
            check(not error, "the player reports no error: %r" % error)
            driver.switch_to.default_content()
            links = [a.get_attribute("href") for a in driver.find_elements(By.TAG_NAME, "a")]
            editor = [h for h in links if "#script=" in h]
            check(editor, "the page links to the editor")
            if editor:
                encoded = editor[0].split("#script=", 1)[1]
                text = base64.urlsafe_b64decode(encoded + "=" * (-len(encoded) % 4))
                check(text == open(os.path.join(SOURCE, "resources", "sample.tbs"), "rb").read(),
                      "the editor's link carries the script")
            check(any(h.endswith("/p/1.tbs") for h in links), "the page links to the script")

            # The web editor's Publish: the edited painting goes to this gallery.
            publish_script = open(os.path.join(SOURCE, "resources", "sample.tbs")).read().replace(
                "title My first painting", "title Published from the page")
            encoded = base64.urlsafe_b64encode(publish_script.encode()).decode().rstrip("=")
            driver.get(url + "museum/#script=" + encoded)
            button = wait_for(lambda: (driver.find_elements(By.ID, "publish-button") or [None])[0], timeout=30)
            check(button is not None, "the editor has a Publish button")
            if button:
                check(wait_for(lambda: button.is_displayed(), timeout=30), "Publish shows on a gallery's site")
                check(wait_for(lambda: driver.execute_script("return window.tilbex.editor.compiledNumber()"),
                               timeout=60), "the editor compiles the painting")
                button.click()
                confirm = wait_for(lambda: alert_of(driver), timeout=10)
                check(confirm and "sent to the Internet community" in confirm.text, "Publish asks first")
                if confirm:
                    confirm.accept()
                answered = wait_for(lambda: "Published from the page" in driver.execute_script(
                    "const s = document.getElementById('publish-answer'); return s ? s.textContent : ''"),
                    timeout=60)
                check(answered, "Publish shows the gallery's answer")
                listed = subprocess.run([TOOL, "gallery", "list", "--data", os.path.join(work, "data")],
                                        capture_output=True, text=True).stdout
                check("Published from the page" in listed, "the published painting is in the gallery")
    finally:
        server.terminate()
        server.wait(timeout=60)
    if failures:
        print("%d gallery browser checks failed" % len(failures))
        return 1
    print("-- gallery in Chromium: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
