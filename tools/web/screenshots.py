#!/usr/bin/env python3
"""Screenshots of the web page for the README: the museum with its hover
card (docs/web-museum.png), the editor (docs/web-editor.png), and the
museum and the editor side by side at each of the sizes the tests use
(docs/web-WIDTHxHEIGHT.png), taken in headless Chromium from build/web/site."""
import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "programs", "web"))
from browser import chromium, serve, wait_for  # noqa: E402
from test_screens import SIZES, emulate  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

with serve(os.path.join(root, "build", "web", "site")) as url, chromium(1320, 1010) as driver:
    driver.get(url + "index.html")
    wait_for(lambda: driver.execute_script("return document.body.dataset.ready === '1'"))
    driver.execute_script("localStorage.clear(); tilbex.list.choose(44)")
    time.sleep(6)
    entry = driver.find_element(By.CSS_SELECTOR, '#painting-list li[data-number="51"]')
    ActionChains(driver).move_to_element(entry).move_by_offset(-20, 0).perform()
    wait_for(lambda: int(driver.find_element(By.ID, "hover-card").get_attribute("data-frames") or 0) > 250)
    driver.save_screenshot(os.path.join(root, "docs", "web-museum.png"))

    # The editor needs less room than the framed show's wall.
    driver.set_window_size(1160, 800)
    driver.find_element(By.ID, "create-button").click()
    wait_for(lambda: int(driver.execute_script("return document.body.dataset.counter || '0'") or 0) > 900, 40)
    driver.execute_script("tilbex.editor.cm.focus(); tilbex.editor.cm.setCursor(26, 19)")
    time.sleep(0.3)
    driver.save_screenshot(os.path.join(root, "docs", "web-editor.png"))

    # Each size: the museum on the left, the editor on the right.
    from PIL import Image
    import io
    for width, height, mobile in SIZES:
        emulate(driver, width, height, mobile)
        driver.get(url + "index.html")
        wait_for(lambda: driver.execute_script("return document.body.dataset.ready === '1'"))
        driver.execute_script("tilbex.list.choose(44)")
        wait_for(lambda: driver.execute_script("return tilbex.show.frames") > 250, 30)
        museum = Image.open(io.BytesIO(driver.get_screenshot_as_png()))
        driver.find_element(By.ID, "create-button").click()
        wait_for(lambda: int(driver.execute_script("return document.body.dataset.counter || '0'") or 0) > 400, 30)
        editor = Image.open(io.BytesIO(driver.get_screenshot_as_png()))
        sheet = Image.new("RGB", (museum.width + editor.width + 16, max(museum.height, editor.height)), "#777")
        sheet.paste(museum, (0, 0))
        sheet.paste(editor, (museum.width + 16, 0))
        sheet.save(os.path.join(root, "docs", "web-%dx%d.png" % (width, height)), optimize=True)
