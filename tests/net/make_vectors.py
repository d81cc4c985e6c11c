#!/usr/bin/env python3
"""Known-answer vectors for the login's SRP-6 values and the header cipher.

Written from the protocol's rules with nothing but the standard library (pow, hashlib, hmac), so
the C++ client is checked against a second, independent computation. The output is committed as
vectors.txt beside this script; run it again to check or refresh that file:

    python3 tests/net/make_vectors.py > tests/net/vectors.txt
"""

import hashlib
import hmac

N = int("894B645E89E1535BBDAD5B8B290650530801B18EBFBF5E8FAB3C82872A3E9BB7", 16)
G = 7
K = 3

# Test values of the two header-cipher keys (16 bytes each); the client reads them as settings.
CLIENT_TO_SERVER_KEY = bytes(range(0x10, 0x20))
SERVER_TO_CLIENT_KEY = bytes(range(0xA0, 0xB0))


def to_bytes(v):
    """Big-endian, no leading zero bytes; zero has no bytes."""
    return v.to_bytes((v.bit_length() + 7) // 8, "big")


def H(*parts):
    return int.from_bytes(hashlib.sha256(b"".join(parts)).digest(), "big")


def det_bytes(label, n):
    out = b""
    counter = 0
    while len(out) < n:
        out += hashlib.sha256(("%s/%d" % (label, counter)).encode()).digest()
        counter += 1
    return out[:n]


def hexs(b):
    return b.hex()


def srp_case(name, random_a, salt, password, b_secret, server_b=None):
    a_bytes = bytearray(random_a)
    if a_bytes[0] == 0:
        a_bytes[0] = 1
    a = int.from_bytes(a_bytes, "big")
    A = pow(G, a, N)
    x = H(to_bytes(int.from_bytes(salt, "big")), password.encode("utf-8"))
    v = pow(G, x, N)
    if server_b is None:
        b = int.from_bytes(b_secret, "big")
        B = (K * v + pow(G, b, N)) % N
    else:
        b = None
        B = server_b
    u = H(to_bytes(A), to_bytes(B))
    base = B - K * v
    S = pow(base % N, a + u * x, N)  # the least non-negative residue, negative base included
    if b is not None:
        assert S == pow(A * pow(v, u, N) % N, b, N), "client and server disagree"
    M1 = H(to_bytes(A), to_bytes(B), to_bytes(S))
    M2 = H(to_bytes(A), to_bytes(M1), to_bytes(S))
    key = H(to_bytes(S))
    return {
        "name": name,
        "random": hexs(bytes(random_a)),
        "salt": hexs(salt),
        "password": password,
        "B": hexs(to_bytes(B)),
        "A": hexs(to_bytes(A)),
        "x": hexs(to_bytes(x)),
        "u": hexs(to_bytes(u)),
        "S": hexs(to_bytes(S)),
        "K": hexs(to_bytes(key)),
        "M1": hexs(to_bytes(M1)),
        "M2": hexs(to_bytes(M2)),
        "negativeBase": "1" if base < 0 else "0",
    }


def rc4(key):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    i = j = 0
    while True:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        yield s[(s[i] + s[j]) & 0xFF]


def cipher_case(name, session):
    text = session.hex().lstrip("0")
    c2s_key = hmac.new(CLIENT_TO_SERVER_KEY, text.encode("ascii"), hashlib.sha1).digest()
    s2c_key = hmac.new(SERVER_TO_CLIENT_KEY, text.encode("ascii"), hashlib.sha1).digest()
    c2s = rc4(c2s_key)
    s2c = rc4(s2c_key)
    for _ in range(1024):
        next(c2s)
        next(s2c)
    # Three frames each way: the heartbeat header 08 00 00 00 07 10, ciphered in bytes 0 to 3.
    header = bytes([0x08, 0x00, 0x00, 0x00, 0x07, 0x10])
    out_frames = []
    in_frames = []
    for _ in range(3):
        out_frames.append(bytes(h ^ next(c2s) for h in header[:4]) + header[4:])
        in_frames.append(bytes(h ^ next(s2c) for h in header[:4]) + header[4:])
    return {
        "name": name,
        "session": hexs(session),
        "keyText": text,
        "clientToServerKey": hexs(c2s_key),
        "serverToClientKey": hexs(s2c_key),
        "sentHeaders": ",".join(hexs(f) for f in out_frames),
        "receivedHeaders": ",".join(hexs(f) for f in in_frames),
    }


def search(label, accept, build):
    for n in range(100000):
        case = build("%s/%d" % (label, n))
        if accept(case):
            return case
    raise RuntimeError("no case for " + label)


def main():
    password = hashlib.md5(b"device-0001").hexdigest()
    cases = []
    cases.append(srp_case("plain", det_bytes("a/plain", 32), det_bytes("salt/plain", 32), password,
                          det_bytes("b/plain", 32)))
    # A salt sent with leading zero bytes hashes as the number it is.
    salt = det_bytes("salt/zeros", 30)
    cases.append(srp_case("salt-leading-zeros", det_bytes("a/zeros", 32), b"\x00\x00" + salt, password,
                          det_bytes("b/zeros", 32)))
    cases.append(srp_case("salt-without-zeros", det_bytes("a/zeros", 32), salt, password,
                          det_bytes("b/zeros", 32)))
    # A first random byte of 0 becomes 1.
    cases.append(srp_case("first-byte-zero", b"\x00" + det_bytes("a/first", 31), det_bytes("salt/first", 32),
                          password, det_bytes("b/first", 32)))
    # B below k·v: the base of the premaster secret is negative.
    cases.append(search("negative", lambda c: c["negativeBase"] == "1",
                        lambda l: srp_case("negative-base", det_bytes("a/" + l, 32), det_bytes("salt/" + l, 32),
                                           password, det_bytes("b/" + l, 32))))
    # S with a leading zero byte: its byte form is shorter than the modulus.
    cases.append(search("short-s", lambda c: len(c["S"]) < 64,
                        lambda l: srp_case("short-session", det_bytes("a/" + l, 32), det_bytes("salt/" + l, 32),
                                           password, det_bytes("b/" + l, 32))))
    # M1 whose digest begins with a zero byte is sent, and hashed into M2, without it.
    cases.append(search("short-m1", lambda c: len(c["M1"]) < 64,
                        lambda l: srp_case("short-proof", det_bytes("a/" + l, 32), det_bytes("salt/" + l, 32),
                                           password, det_bytes("b/" + l, 32))))
    # B at or above N is used as sent.
    b_above = N + 12345
    cases.append(srp_case("b-above-modulus", det_bytes("a/above", 32), det_bytes("salt/above", 32), password,
                          None, server_b=b_above))

    ciphers = [
        cipher_case("plain", det_bytes("session/plain", 32)),
        cipher_case("first-byte-below-16", b"\x0b" + det_bytes("session/low", 31)),
    ]

    print("# Generated by make_vectors.py; do not edit by hand.")
    print("clientToServerSetting = " + hexs(CLIENT_TO_SERVER_KEY))
    print("serverToClientSetting = " + hexs(SERVER_TO_CLIENT_KEY))
    for c in cases:
        print()
        print("[srp %s]" % c["name"])
        for k in ("random", "salt", "password", "B", "A", "x", "u", "S", "K", "M1", "M2", "negativeBase"):
            print("%s = %s" % (k, c[k]))
    for c in ciphers:
        print()
        print("[cipher %s]" % c["name"])
        for k in ("session", "keyText", "clientToServerKey", "serverToClientKey", "sentHeaders",
                  "receivedHeaders"):
            print("%s = %s" % (k, c[k]))


if __name__ == "__main__":
    main()
