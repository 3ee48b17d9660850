#!/usr/bin/env python3
"""The browser build in a real browser: headless Chromium (SwiftShader's WebGL 2) on the site served
from 127.0.0.1.

1. The bot plays the tutorial and stage 1's first level in the page; the run report is read from it.
2. A screenshot of the canvas is not blank and shows the gunman's colours.
3. The page is reloaded: the saved map index survived (the bot's next run starts at map 2).
4. One level with touch events only: a drag walks the gunman up the screen, a flick dashes.
It prints the figures the README keeps (transfer size, time to the first frame, frame periods); the
times are reported, not judged, since they follow the machine's load.

Usage: tests/web/web_test.py SITE_DIR [--out DIR]
"""
import argparse
import functools
import gzip
import http.server
import json
import os
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SEED = 5


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def png_pixels(path):
    """(width, height, rows of RGBA bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows, channels


def colour_counts(path):
    width, height, rows, channels = png_pixels(path)
    distinct, jacket, headband = set(), 0, 0
    for row in rows:
        for x in range(0, width * channels, channels):
            r, g, b = row[x], row[x + 1], row[x + 2]
            distinct.add((r >> 4, g >> 4, b >> 4))
            # The gunman's orange jacket and red headband, lit or in shade.
            if r > 170 and 90 < g < 200 and b < 90 and r - g > 40:
                jacket += 1
            if r > 150 and g < 80 and b < 80:
                headband += 1
    return len(distinct), jacket, headband


def state(page):
    text = page.evaluate("typeof Module !== 'undefined' && Module._gunman_state && Module.calledRun"
                         " ? UTF8ToString(Module._gunman_state()) : ''")
    return json.loads(text) if text else None


def wait_for_exit(page, timeout):
    return page.wait_for("typeof Module !== 'undefined' && Module.gunmanExitCode !== undefined"
                         " ? {code: Module.gunmanExitCode, report: Module.gunmanReport} : null", timeout, poll=1)


def console_lines(browser):
    lines = []
    for e in browser.events:
        if e.get("method") == "Runtime.consoleAPICalled":
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
        elif e.get("method") == "Runtime.exceptionThrown":
            details = e["params"]["exceptionDetails"]
            lines.append("EXCEPTION " + str(details.get("exception", {}).get("description", details.get("text"))))
    return lines


def site_size(site):
    raw = packed = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def drag(page, points, step_s):
    page.touch("touchStart", *points[0])
    for p in points[1:]:
        time.sleep(step_s)
        page.touch("touchMove", *p)
    time.sleep(step_s)
    page.touch("touchEnd", *points[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--out", default=".")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    failures, passed = [], []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        (passed if ok else failures).append(what)

    raw, packed = site_size(args.site)
    print(f"site: {raw / 2**20:.2f} MiB, {packed / 2**20:.2f} MiB gzip", flush=True)
    check(raw <= 12 * 2**20 and packed <= 5 * 2**20, "the site is at most 12 MiB (5 MiB gzip)")

    server = serve(args.site)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = cdp.Browser()
    try:
        page = cdp.Page(browser)
        # 1. The bot: the tutorial and map 1, ended at the first load of map 2.
        page.navigate(f"{base}?bot=1&seed={SEED}&untilMap=2")
        page.wait_for("typeof Module !== 'undefined' && Module.gunmanFirstFrameAt", 60)
        first_frame_ms = page.evaluate("Module.gunmanFirstFrameAt - window.gunmanLoadStartedAt")
        # Times are figures to report, never a pass or a fail: they follow the machine's load.
        print(f"figure: the first frame {first_frame_ms / 1000:.2f} s after the page began loading", flush=True)
        # 2. A picture mid-level, and the frame periods of the level being played.
        page.evaluate("Module.gunmanFramePeriods = []")
        page.wait_for("Module._gunman_state && JSON.parse(UTF8ToString(Module._gunman_state())).player", 60)
        time.sleep(4)
        shot = os.path.join(args.out, "web-bot.png")
        page.screenshot(shot)
        distinct, jacket, headband = colour_counts(shot)
        print(f"screenshot {shot}: {distinct} colour cells, {jacket} jacket and {headband} headband pixels",
              flush=True)
        check(distinct > 40 and jacket > 20, "the canvas is drawn and the gunman is in it")
        result = wait_for_exit(page, 300)
        report = result["report"] or {}
        levels = report.get("levels", [])
        won = [(lv.get("map"), lv.get("result")) for lv in levels]
        print(f"bot run: exit {result['code']}, levels {won}", flush=True)
        check(result["code"] == 0 and won[:2] == [(0, "won"), (1, "won")] and report.get("map") == 2,
              "the bot wins the tutorial and stage 1's first level")
        frames = report.get("frameMs", {})
        periods = sorted(page.evaluate("Module.gunmanFramePeriods || []"))
        median = periods[len(periods) // 2] if periods else 1e9
        p95 = periods[int(len(periods) * 0.95)] if periods else 1e9
        print(f"figure: a bot level's frame period median {median:.1f} ms, p95 {p95:.1f} ms over {len(periods)} "
              f"frames; the game's own work a frame median {frames.get('median')} ms, p95 {frames.get('p95')} ms",
              flush=True)

        # 3. Reloaded: the saved map index is still there.
        page.wait_for("!Module.gunmanSaving", 10)
        page.navigate(f"{base}?bot=1&seed={SEED + 1}&levels=1")
        result = wait_for_exit(page, 300)
        levels = (result["report"] or {}).get("levels", [])
        first_map = levels[0].get("map") if levels else None
        print(f"after the reload the bot's first level is map {first_map}", flush=True)
        check(first_map == 2, "the saved map index survives a reload")

        # 4. A person's thumb: a drag walks up the screen, a flick dashes.
        page.navigate(base)
        # A person's run opens on the title: PLAY is tapped like any button.
        page.wait_for("(function(){ var s = Module._gunman_state && Module.calledRun &&"
                      " JSON.parse(UTF8ToString(Module._gunman_state())); return s && s.scene === 'Game' &&"
                      " (s.play || s.time > 2); })()", 90)
        time.sleep(1)
        s = state(page)
        if s["play"]:
            scale = page.evaluate("Module.canvas.clientWidth / Module.canvas.width")
            x, y = s["play"]["x"] * scale, (s["screen"][1] - s["play"]["y"]) * scale
            page.touch("touchStart", x, y)
            time.sleep(0.1)
            page.touch("touchEnd", x, y)
            print(f"tapped PLAY at ({x:.0f}, {y:.0f})", flush=True)
        page.wait_for("(function(){ var s = JSON.parse(UTF8ToString(Module._gunman_state()));"
                      " return !s.play && s.player && s.time > 2; })()", 60)
        before = state(page)["player"]
        drag(page, [(270, 780)] + [(270, 780 - 12 * i) for i in range(1, 11)] + [(270, 660)] * 20, 0.05)
        after = state(page)["player"]
        print(f"drag: z {before['z']:.2f} -> {after['z']:.2f}", flush=True)
        check(after["z"] - before["z"] > 0.5, "a drag up the screen walks the gunman forward")
        time.sleep(1.5)
        ready = state(page)["player"]["dashReady"]
        drag(page, [(270, 800), (270, 640)], 0.02)
        dashed = False
        for _ in range(20):
            s = state(page)["player"]
            if not s["dashReady"]:
                dashed = True
                break
            time.sleep(0.05)
        check(ready and dashed, "a flick dashes")
        page.screenshot(os.path.join(args.out, "web-touch.png"))
    except cdp.CdpError as e:
        failures.append(str(e))
        print("FAIL " + str(e), flush=True)
    finally:
        lines = console_lines(browser)
        with open(os.path.join(args.out, "web-console.log"), "w") as f:
            f.write("\n".join(lines) + "\n")
        for line in lines:
            if "EXCEPTION" in line or "Aborted" in line:
                failures.append(line)
                print("FAIL " + line, flush=True)
        browser.close()
        server.shutdown()
    print(f"web-test: {len(passed)} passed, {len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
