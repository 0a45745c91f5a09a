"""The update server of the update check's black-box tests: one listening port per answer case,
all on 127.0.0.1, ports picked by the system. Writes "<case> <port>" lines to PORTS_FILE once all
listen, and a line per answered request to LOG_FILE. Usage: update_server.py PORTS_FILE LOG_FILE"""
import http.server
import os
import socketserver
import sys
import threading
import time

OFFER = b"http://127.0.0.1/download/vuzedo-2013.1.11.exe"
BIG = 10 * 1024 * 1024

CASES = {
    "newer": (200, b"2013.1.11\r\n" + OFFER + b"\r\n"),
    "equal": (200, b"2013.1.10\r\nhttp://127.0.0.1/x.exe\r\n"),
    "older": (200, b"2013.1.9\r\nhttp://127.0.0.1/x.exe\r\n"),
    "year": (200, b"2014\nhttps://127.0.0.1/x.exe\n"),
    "shorter": (200, b"2013.1\r\nhttp://127.0.0.1/x.exe\r\n"),
    "longer": (200, b"2013.1.10.0\r\nhttp://127.0.0.1/x.exe\r\n"),
    "letters": (200, b"2013.1.x\r\nhttp://127.0.0.1/x.exe\r\n"),
    "noaddress": (200, b"2013.1.11\r\n"),
    "program": (200, b"2013.1.11\r\nC:\\windows\\system32\\notepad.exe\r\n"),
    "file": (200, b"2013.1.11\r\nfile:///C:/windows/system32/notepad.exe\r\n"),
    "notfound": (404, b"2013.1.11\r\n" + OFFER + b"\r\n"),
    "empty": (200, b""),
    "huge": (200, None),
    # Moved to the "newer" server, with an offer in its own body: neither is taken.
    "redirect": (302, b"2013.1.11\r\n" + OFFER + b"\r\n"),
    "silent": (None, None),
    # The newer offer, held back until the test creates the file "late.go" beside PORTS_FILE.
    "late": (200, b"2013.1.11\r\n" + OFFER + b"\r\n"),
}
HELD_BACK = {"late"}

log_lock = threading.Lock()
PORTS = {}


def note(log, line):
    with log_lock:
        with open(log, "a") as f:
            f.write(line + "\n")


def handler_for(name, log, gate_dir):
    status, body = CASES[name]

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            note(log, "%s %s %s %s" % (name, self.path, self.request_version,
                                       self.headers.get("Connection", "")))
            if status is None:  # accepts and never answers
                time.sleep(3600)
                return
            if name in HELD_BACK:
                gate = os.path.join(gate_dir, name + ".go")
                while not os.path.exists(gate):
                    time.sleep(0.05)
            self.send_response(status)
            self.send_header("Content-Type", "text/plain")
            if status in (301, 302, 303, 307, 308):
                self.send_header("Location", "http://127.0.0.1:%d/vuzedo/vuzedo_update.php" %
                                 PORTS["newer"])
            if body is None:
                head = b"2013.1.11\r\n" + OFFER + b"\r\n"
                self.send_header("Content-Length", str(len(head) + BIG))
                self.end_headers()
                try:
                    self.wfile.write(head)
                    chunk = b"x" * 65536
                    for _ in range(BIG // len(chunk)):
                        self.wfile.write(chunk)
                except OSError:
                    note(log, "%s cut" % name)  # the client stopped reading
                    return
            else:
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            note(log, "%s sent" % name)

        def log_message(self, *args):
            pass

    return Handler


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    ports_file, log = sys.argv[1], sys.argv[2]
    lines = []
    for name in CASES:
        server = Server(("127.0.0.1", 0),
                        handler_for(name, log, os.path.dirname(os.path.abspath(ports_file))))
        PORTS[name] = server.server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
        lines.append("%s %d" % (name, server.server_address[1]))
    with open(ports_file + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(ports_file + ".tmp", ports_file)
    threading.Event().wait()


if __name__ == "__main__":
    main()
