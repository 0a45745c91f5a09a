#!/usr/bin/env python3
"""A virtual contactless card for vpcd, for trying the program by hand (the tests have their own).

Connects to a vpcd reader port (the card is laid) and answers GET DATA FF CA 00 00 00 with the
chosen UID and status word until interrupted (the card is lifted).
Usage: tools/pcsc/vcard.py PORT [UID_HEX [SW_HEX]]     e.g. vcard.py 35963 04A21B3C 9000
"""
import socket
import struct
import sys

ATR = bytes.fromhex("3B8F8001804F0CA000000306030001000000006A")


def main():
    port = int(sys.argv[1])
    uid = bytes.fromhex(sys.argv[2] if len(sys.argv) > 2 else "04A21B3C")
    sw = bytes.fromhex(sys.argv[3] if len(sys.argv) > 3 else "9000")
    s = socket.create_connection(("127.0.0.1", port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def receive(n):
        data = b""
        while len(data) < n:
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_QUICKACK, 1)
            chunk = s.recv(n - len(data))
            if not chunk:
                raise EOFError
            data += chunk
        return data

    def send(data):
        s.sendall(struct.pack(">H", len(data)) + data)

    try:
        while True:
            (length,) = struct.unpack(">H", receive(2))
            message = receive(length)
            if len(message) == 1:
                if message[0] == 4:
                    send(ATR)
            elif message[:5] == bytes.fromhex("FFCA000000"):
                send(uid + sw)
            else:
                send(bytes.fromhex("6D00"))
    except (EOFError, KeyboardInterrupt):
        pass
    finally:
        s.close()


if __name__ == "__main__":
    main()
