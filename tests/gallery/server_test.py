"""The gallery server from the build, on a free port of the loopback, driven
with curl and raw sockets: the module's exact form, the pages, the keeper's
commands, a table of hostile requests, the limits, checks that run past
their time, SIGTERM, and a bounded
load with a SIGKILL in the middle.

Usage: server_test.py TILBEX FIXTURES [PLAYER]"""
import json
import os
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree

TOOL, FIXTURES = sys.argv[1], sys.argv[2]
PLAYER = sys.argv[3] if len(sys.argv) > 3 else ""
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(FIXTURES)))
FORM_TYPE = "Content-type: application/x-www-form-urlencoded"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


class Gallery:
    """A running tilbex gallery serve; its address is read from its first line."""

    def __init__(self, data, *options, env=None):
        args = [TOOL, "gallery", "serve", "--data", data, "--port", "0"] + list(options)
        if PLAYER:
            args += ["--player", PLAYER]
        environment = dict(os.environ, **(env or {}))
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                        env=environment)
        line = self.process.stdout.readline()
        if " at http://" not in line:
            raise SystemExit("the gallery did not start: %r %s" % (line, self.process.stderr.read()))
        self.url = line.rsplit(" at ", 1)[1].strip()
        self.port = int(self.url.rsplit(":", 1)[1].strip("/"))

    def stop(self, sig=signal.SIGTERM):
        self.process.send_signal(sig)
        return self.process.wait(timeout=60)


def curl(url, *args, body=None):
    """(status, body bytes, headers text) of one request with curl."""
    with tempfile.NamedTemporaryFile() as out, tempfile.NamedTemporaryFile() as head:
        command = ["curl", "-s", "-o", out.name, "-D", head.name, "-w", "%{http_code}", "--max-time", "60"]
        command += list(args) + [url]
        run = subprocess.run(command, input=body, capture_output=True)
        return int(run.stdout or b"0"), open(out.name, "rb").read(), open(head.name, "rb").read().decode("latin-1")


def gif_frames(data):
    """The frames of an animated GIF as bytes of their pixels; none when it is not one."""
    import io
    from PIL import Image
    try:
        image = Image.open(io.BytesIO(data))
        if image.format != "GIF":
            return []
        frames = []
        for i in range(getattr(image, "n_frames", 1)):
            image.seek(i)
            frames.append(image.convert("RGB").tobytes())
        return frames
    except Exception:
        return []


def module_form(script_path):
    """The exact bytes of the Windows module's upload form for a script."""
    return subprocess.run([TOOL, "gallery", "form", script_path], capture_output=True, check=True).stdout


def post_form(gallery, form):
    return curl(gallery.url + "contribute", "-H", FORM_TYPE, "--data-binary", "@-", body=form)


def raw(gallery, data, timeout=30):
    """Sends bytes as they are and answers the status of the reply (0 for none)."""
    with socket.create_connection(("127.0.0.1", gallery.port), timeout=timeout) as s:
        s.sendall(data)
        reply = b""
        try:
            while b"\r\n" not in reply:
                chunk = s.recv(4096)
                if not chunk:
                    break
                reply += chunk
        except (ConnectionResetError, socket.timeout):
            pass
    try:
        return int(reply.split(b" ", 2)[1])
    except (IndexError, ValueError):
        return 0


def post_raw(gallery, body):
    head = ("POST /contribute HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: %d\r\nConnection: close\r\n\r\n" % len(body)).encode()
    return raw(gallery, head + body)


def gallery_command(data, *words):
    return subprocess.run([TOOL, "gallery"] + list(words) + ["--data", data], capture_output=True, text=True)


def address_of(answer):
    """The painting's number in a thanks page."""
    text = answer.decode()
    at = text.find("/p/")
    end = at + 3
    while end < len(text) and text[end].isdigit():
        end += 1
    return int(text[at + 3:end]) if at >= 0 and end > at + 3 else 0


def main_paths(work):
    data = os.path.join(work, "main")
    g = Gallery(data, "--posts-per-minute", "0")
    sample = os.path.join(SOURCE, "resources", "sample.tbs")
    form = module_form(sample)
    check(form.startswith(b"cid=") and b"&script=" in form and form.endswith(b"&"), "the module's form")
    status, answer, head = post_form(g, form)
    check(status == 200 and b"Thank you" in answer, "the module's form is taken: %d %r" % (status, answer[:200]))
    check("content-security-policy" in head.lower(), "the answer carries a policy")
    number = address_of(answer)
    check(number > 0, "the answer gives the painting's address")
    status, again, _ = post_form(g, form)
    check(status == 200 and address_of(again) == number and b"already" in again, "a second post answers the first")

    status, page, _ = curl(g.url)
    check(status == 200 and b"My first painting" in page, "the gallery lists the painting")
    status, page, _ = curl(g.url + "p/%d" % number)
    check(status == 200 and b"My first painting" in page, "the painting's page")
    status, script, head = curl(g.url + "p/%d.tbs" % number)
    check(status == 200 and script == open(sample, "rb").read(), "the script downloads as posted")
    status, png, _ = curl(g.url + "p/%d.png" % number)
    check(status == 200 and png.startswith(b"\x89PNG"), "the thumbnail")
    status, gif, head = curl(g.url + "p/%d.gif" % number)
    check(status == 200 and "content-type: image/gif" in head.lower(), "the preview: %d" % status)
    frames = gif_frames(gif)
    check(len(frames) >= 20 and len(set(frames)) > 1, "the preview moves: %d frames, %d different" %
          (len(frames), len(set(frames))))
    check(len(gif) < 1 << 20, "the preview is small: %d bytes" % len(gif))
    listing = curl(g.url)[1]
    check(b"--preview:url(/p/%d.gif)" % number in listing and b'src="/p/%d.gif' % number not in listing,
          "the listing's card has the preview as its hover image, not fetched with the page")

    # Not a painting: the words of tilbex check, and nothing kept.
    broken = os.path.join(FIXTURES, "tools", "error.tbs")
    expected = subprocess.run([TOOL, "check", broken], capture_output=True, text=True).stdout.split(": ", 1)[1]
    status, answer, _ = post_form(g, module_form(broken))
    check(status == 422 and expected.strip().encode() in answer, "a broken script gets check's error: %r" % answer)
    check(b"Broken" not in curl(g.url)[1], "a broken script is not listed")

    # A title and derivation of markup are shown as text everywhere.
    status, answer, _ = post_form(g, module_form(os.path.join(FIXTURES, "gallery", "hostile-title.tbs")))
    hostile = address_of(answer)
    check(status == 200 and b"<script>alert" not in answer, "the answer escapes the title")
    for path in ("", "p/%d" % hostile, "feed.atom"):
        body = curl(g.url + path)[1]
        check(b"<script>alert" not in body and b"<img src=x" not in body, "escaped in /" + path)
        check(b"&lt;script&gt;alert" in body, "the title shown in /" + path)
    feed = ElementTree.fromstring(curl(g.url + "feed.atom")[1])
    titles = [e.text for e in feed.iter("{http://www.w3.org/2005/Atom}title")]
    check('<script>alert("title")</script>' in titles, "the feed holds the title as text: %r" % titles)
    listing = json.loads(curl(g.url + "paintings.json")[1])
    check(listing["total"] == 2 and listing["paintings"][0]["id"] == hostile, "the JSON listing, newest first")

    # The keeper's commands, while the server runs.
    listed = gallery_command(data, "list").stdout
    check(("%d\t" % number) in listed and "My first painting" in listed and "Broken" not in listed, "list")
    check(gallery_command(data, "hide", str(number)).returncode == 0, "hide")
    check(curl(g.url + "p/%d" % number)[0] == 404 and b"My first" not in curl(g.url)[1], "hidden everywhere")
    check(b"My first" not in curl(g.url + "paintings.json")[1], "hidden from the listing")
    check("hidden" in gallery_command(data, "list").stdout, "list shows hidden paintings")
    check(gallery_command(data, "show", str(number)).returncode == 0, "show")
    check(curl(g.url + "p/%d" % number)[0] == 200, "shown again")
    backup = os.path.join(work, "copy.db")
    check(gallery_command(data, "backup", backup).returncode == 0, "backup")
    with sqlite3.connect(backup) as db:
        check(db.execute("SELECT count(*) FROM painting").fetchone()[0] == 2, "the backup holds the paintings")
    check(gallery_command(data, "remove", str(hostile)).returncode == 0, "remove")
    check(curl(g.url + "p/%d.tbs" % hostile)[0] == 404, "removed")
    missing = gallery_command(data, "remove", str(hostile))
    check(missing.returncode == 1 and "no painting" in missing.stderr, "removing twice says so")
    return g, data


def hostile_table(g):
    budget = module_form(os.path.join(FIXTURES, "gallery", "budget.tbs"))
    cases = [
        ("no fields", b"", 400),
        ("fields twice", b"script=a&script=b&", 400),
        ("bad %-escape", b"script=paint%zz", 400),
        ("a %-escape cut short", b"script=paint%2", 400),
        ("an escaped NUL", b"script=a%00b", 400),
        ("a NUL", b"script=a\x00b", 400),
        ("8-bit bytes", b"script=caf\xc3\xa9", 400),
        ("an unknown field", b"script=a&admin=1", 400),
        ("30001 bytes", b"script=" + b"a" * (30001 - 7), 413),
        ("a script that exhausts the budget", budget, 422),
    ]
    for what, body, expected in cases:
        status = post_raw(g, body)
        check(status == expected, "%s: %d, expected %d" % (what, status, expected))
        check(curl(g.url)[0] == 200, "the server is up after " + what)
    status, answer, _ = post_form(g, budget)
    check(b"256 MB" in answer, "the budget's error is worded")
    status = post_raw(g, b"script=" + b"a" * (30000 - 7))
    check(status in (200, 422), "30000 bytes are read: %d" % status)

    requests = [
        ("a huge header", b"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + b"a" * 100000 + b"\r\n\r\n", (400, 431, 0)),
        ("a huge address", b"GET /" + b"a" * 20000 + b" HTTP/1.1\r\nHost: x\r\n\r\n", (400, 414, 0)),
        ("a GET of the form's address", b"GET /contribute HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         (405,)),
        ("a way out of the museum", b"GET /museum/../../../etc/passwd HTTP/1.1\r\nHost: x\r\n"
         b"Connection: close\r\n\r\n", (400, 404)),
        ("a body longer than the form", b"POST /contribute HTTP/1.1\r\nHost: x\r\nContent-Length: 999999\r\n"
         b"Connection: close\r\n\r\nscript=a", (413,)),
        ("not HTTP", b"\x00\x01\x02garbage\r\n\r\n", (400, 0)),
    ]
    for what, data, expected in requests:
        status = raw(g, data)
        check(status in expected, "%s: %d, expected one of %r" % (what, status, expected))
        check(curl(g.url)[0] == 200, "the server is up after " + what)


def slow_client(work):
    g = Gallery(os.path.join(work, "slow"), "--client-seconds", "2", "--posts-per-minute", "0")
    # A body cut short by a client that stops sending: refused, not read as the whole.
    status = raw(g, b"POST /contribute HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\nConnection: close\r\n\r\n"
                    b"script=catalog%23%20new%0atitle%20Cut%0a")
    check(status in (400, 408, 0) and b"Cut" not in curl(g.url)[1], "a body cut short is not kept: %d" % status)
    stalled = socket.create_connection(("127.0.0.1", g.port))
    stalled.sendall(b"POST /contribute HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nscript=")
    check(curl(g.url)[0] == 200, "others are served while a client stalls")
    stalled.settimeout(60)
    start = time.monotonic()
    try:
        ended = stalled.recv(4096) is not None
    except (ConnectionResetError, socket.timeout):
        ended = True
    check(ended and time.monotonic() - start < 60, "a stalled client is dropped")
    stalled.close()
    g.stop()


def limits(work):
    g = Gallery(os.path.join(work, "rate"), "--posts-per-minute", "2", "--burst", "2")
    statuses = [post_raw(g, b"script=" + (b"paint%20" * (i + 1))) for i in range(3)]
    check(statuses[:2] != [429, 429] and statuses[2] == 429, "the third post of a minute: %r" % statuses)
    _, _, head = curl(g.url + "contribute", "--data-binary", "script=x")
    check("retry-after:" in head.lower(), "429 says when to retry")
    g.stop()

    # One check at a time and none waiting: posts that arrive together are
    # turned away with Retry-After while the first is checked.
    g = Gallery(os.path.join(work, "busy"), "--posts-per-minute", "0", "--checks", "1", "--queue", "0")
    budget = open(os.path.join(FIXTURES, "gallery", "budget.tbs"), "rb").read()
    forms = []
    for i in range(6):
        path = os.path.join(work, "busy-%d.tbs" % i)
        open(path, "wb").write(budget + b"# %d\n" % i)
        forms.append(module_form(path))
    results = [None] * len(forms)

    def send(i):
        results[i] = curl(g.url + "contribute", "-H", FORM_TYPE, "--data-binary", "@-", body=forms[i])

    threads = [threading.Thread(target=send, args=(i,)) for i in range(len(forms))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    busy = [r for r in results if r[0] == 503]
    check(busy and all("retry-after:" in r[2].lower() for r in busy), "503 with Retry-After: %r" %
          [r[0] for r in results])
    check(all(r[0] in (422, 503) for r in results), "the others are checked")
    g.stop()


def children_of(pid):
    children = []
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/children" % (pid, task)) as f:
            children += f.read().split()
    return children


def slow_checks(work):
    """A worker that runs past its limits: the test's environment makes it
    spin (the processor-time limit kills it) or sleep (the wall clock does).
    The client gets the worded reason, nothing is kept, the worker is gone
    and the server serves on."""
    form = module_form(os.path.join(SOURCE, "resources", "sample.tbs"))
    for stall, words in (("spin", b"more than 1 second of the processor"), ("sleep", b"longer than 2 seconds")):
        g = Gallery(os.path.join(work, "stall-" + stall), "--posts-per-minute", "0", "--check-seconds", "1",
                    env={"TILBEX_TEST_WORKER_STALL": stall})
        start = time.monotonic()
        status, answer, _ = post_form(g, form)
        took = time.monotonic() - start
        if stall == "spin" and b"longer than 2 seconds" in answer:
            # A machine too loaded to give the worker a second of processor
            # within two: the wall clock ended it first, which is right too.
            print("-- gallery: the spinning check was ended by the wall clock (a loaded machine)", flush=True)
            words = b"longer than 2 seconds"
        check(status == 422 and words in answer, "a %s check gets its limit's words: %d %r" % (stall, status, answer))
        check(1 <= took < 30, "a %s check is ended by its limit: %.1f s" % (stall, took))
        check(g.process.poll() is None and curl(g.url)[0] == 200, "the server stays up after a %s check" % stall)
        check(json.loads(curl(g.url + "paintings.json")[1])["total"] == 0, "a %s check keeps nothing" % stall)
        check(children_of(g.process.pid) == [], "the %s worker is gone: %r" % (stall, children_of(g.process.pid)))
        g.stop()


def sigterm(work):
    data = os.path.join(work, "term")
    g = Gallery(data)
    form = module_form(os.path.join(FIXTURES, "gallery", "budget.tbs"))
    sample = os.path.join(work, "term.tbs")
    open(sample, "wb").write(open(os.path.join(SOURCE, "resources", "sample.tbs"), "rb").read() + b"# term\n")
    result = {}
    posting = threading.Thread(target=lambda: result.update(answer=post_form(g, module_form(sample))))
    posting.start()
    time.sleep(0.05)  # lets the post reach the server; the test holds either way
    code = g.stop(signal.SIGTERM)
    posting.join()
    check(code == -signal.SIGTERM, "SIGTERM ends the server by the signal: %r" % code)
    status = result["answer"][0]
    check(status in (200, 0), "the post under way is answered or refused whole: %d" % status)
    if status == 200:
        listed = gallery_command(data, "list").stdout
        check("My first painting" in listed, "an answered post is kept after SIGTERM")
    del form


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p))] if values else 0.0


def load(work, seconds=3.0, posters=6, readers=6):
    """Many posting and many reading at once on the loopback; then a SIGKILL
    in the middle of posting and a restart: nothing acknowledged is missing."""
    import http.client
    data = os.path.join(work, "load")
    g = Gallery(data, "--posts-per-minute", "0", "--queue", "64")
    template = open(os.path.join(SOURCE, "resources", "sample.tbs"), "rb").read()
    lock = threading.Lock()
    latencies, errors, acknowledged = [], [], {}
    stop = threading.Event()

    def request(method, path, body=None):
        connection = http.client.HTTPConnection("127.0.0.1", g.port, timeout=60)
        start = time.monotonic()
        try:
            headers = {"Content-Type": "application/x-www-form-urlencoded"} if body else {}
            connection.request(method, path, body=body, headers=headers)
            response = connection.getresponse()
            answer = response.read()
            return response.status, answer, time.monotonic() - start
        finally:
            connection.close()

    def timed(method, path, body=None):
        """A request's answer; a failed connection counts as an error (status 0, no time)."""
        try:
            return request(method, path, body)
        except OSError as e:
            with lock:
                errors.append(repr(e))
            return 0, b"", None

    def poster(index):
        n = 0
        while not stop.is_set():
            n += 1
            script = template + b"# poster %d post %d\n" % (index, n)
            body = b"cid=load&script=" + b"".join(
                bytes([c]) if chr(c).isalnum() else b"%%%02x" % c for c in script)
            status, answer, took = timed("POST", "/contribute", body)
            if not status:
                continue
            with lock:
                latencies.append(took)
                if status == 200:
                    acknowledged[address_of(answer)] = script
                elif status != 503:
                    errors.append(status)

    def reader():
        while not stop.is_set():
            status, _, took = timed("GET", "/")
            if not status:
                continue
            with lock:
                latencies.append(took)
                if status != 200:
                    errors.append(status)

    threads = [threading.Thread(target=poster, args=(i,)) for i in range(posters)]
    threads += [threading.Thread(target=reader) for _ in range(readers)]
    start = time.monotonic()
    for t in threads:
        t.start()
    time.sleep(seconds)
    stop.set()
    for t in threads:
        t.join()
    elapsed = time.monotonic() - start
    print("-- gallery load: %d requests in %.1f s (%.0f a second), %d paintings kept, p50 %.1f ms, p99 %.1f ms, "
          "%d errors" % (len(latencies), elapsed, len(latencies) / elapsed, len(acknowledged),
                         1000 * percentile(latencies, 0.5), 1000 * percentile(latencies, 0.99), len(errors)),
          flush=True)
    check(not errors, "no errors under load: %r" % errors[:5])
    check(acknowledged, "posts are kept under load")

    # Posting again, and SIGKILL while the posts are under way.
    stop.clear()
    errors.clear()
    threads = [threading.Thread(target=poster, args=(100 + i,)) for i in range(posters)]
    for t in threads:
        t.start()
    before = len(acknowledged)
    while len(acknowledged) < before + posters:
        time.sleep(0.01)
    g.process.kill()
    g.process.wait()
    stop.set()
    for t in threads:
        t.join()
    g = Gallery(data)
    missing = [n for n, script in acknowledged.items()
               if curl(g.url + "p/%d.tbs" % n)[1] != script]
    check(not missing, "every acknowledged painting is there after SIGKILL: missing %r" % missing[:5])
    print("-- gallery load: %d acknowledged paintings all there after a SIGKILL and a restart" %
          len(acknowledged), flush=True)
    g.stop()


def main():
    with tempfile.TemporaryDirectory(prefix="tilbex-gallery-") as work:
        g, _ = main_paths(work)
        hostile_table(g)
        code = g.stop()
        check(code == -signal.SIGTERM, "the server stops by SIGTERM: %r" % code)
        slow_client(work)
        limits(work)
        slow_checks(work)
        sigterm(work)
        load(work)
    if failures:
        print("%d gallery checks failed" % len(failures))
        return 1
    print("-- gallery: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
