#!/usr/bin/env python3
"""Screenshots of the web page for the README: the museum with its hover
card (docs/web-museum.png) and the editor (docs/web-editor.png), taken in
headless Chromium from build/web/site."""
import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from browser import chromium, serve, wait_for  # noqa: E402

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
