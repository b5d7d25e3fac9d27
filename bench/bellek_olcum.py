#!/usr/bin/env python3
"""Peak memory of the --mcp process: ten read_file_masked calls of one 2 MB text file in a session.

    bench/bellek_olcum.py build/release/ormivast/vantorel [--tekrar 5]

The file (just under the 2,000,000 bytes the tool reads at most) holds prose, code, JSON, log and .env lines with
e-mail addresses, keys, tokens and secret assignments. Each run starts a fresh server with its own data folder and
reads the peak resident set (VmHWM, Linux) after the tenth answer; the median of the runs is printed in MB.
Target (Release): at most 25 MB.
"""

import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile

AZAMI = 2_000_000


def metin(boy: int) -> str:
    r = random.Random(11)
    harf = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"

    def rastgele(n: int, k: str = harf) -> str:
        return "".join(r.choice(k) for _ in range(n))

    satirlar = [
        lambda: "Merhaba, toplantı notlarını {}@ornekfirma.com.tr adresine gönderdim; görüşmek üzere.".format(
            rastgele(8).lower()),
        lambda: "The deployment failed again because the cache was cold and the retry budget ran out early.",
        lambda: 'config = {{"region": "eu-west-1", "access_key": "AKIA{}", "timeout": 30}}'.format(
            rastgele(16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567")),
        lambda: "2026-03-0{} 12:0{}:11 INFO request served in {} ms by worker {}".format(
            r.randint(1, 9), r.randint(0, 9), r.randint(1, 900), r.randint(1, 64)),
        lambda: "DATABASE_PASSWORD={}".format(rastgele(20)),
        lambda: "Authorization: Bearer eyJ{}.eyJ{}.{}".format(rastgele(30), rastgele(40), rastgele(43)),
        lambda: "    def handler(event, context):  # returns the parsed body or None",
        lambda: "Müşteri ile yapılan görüşmede sözleşmenin yenilenmesi ve fiyat güncellemesi konuşuldu.",
        lambda: 'api_key = "sk-{}"'.format(rastgele(48)),
    ]
    parcalar, n = [], 0
    while n < boy:
        s = r.choice(satirlar)() + "\n"
        parcalar.append(s)
        n += len(s.encode())
    return "".join(parcalar).encode()[:boy].decode(errors="ignore")


def istek(kimlik: int, yontem: str, parametreler: dict) -> bytes:
    return (json.dumps({"jsonrpc": "2.0", "id": kimlik, "method": yontem, "params": parametreler},
                       ensure_ascii=False) + "\n").encode()


def zirve_mb(pid: int) -> float:
    with open(f"/proc/{pid}/status") as f:
        for satir in f:
            if satir.startswith("VmHWM:"):
                return int(satir.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


def bir_olcum(vantorel: str, klasor: str, dosya: str) -> float:
    veri = tempfile.mkdtemp(prefix="ormivast_bellek_")
    s = subprocess.Popen([vantorel, "--mcp", "--kok", klasor], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         env={"LOCALAPPDATA": veri})
    try:
        s.stdin.write(istek(0, "initialize", {"protocolVersion": "2025-11-25", "capabilities": {},
                                              "clientInfo": {"name": "bellek", "version": "0"}}))
        s.stdin.flush()
        s.stdout.readline()
        for i in range(10):
            s.stdin.write(istek(i + 1, "tools/call", {"name": "read_file_masked", "arguments": {"path": dosya}}))
            s.stdin.flush()
            cevap = json.loads(s.stdout.readline())
            if cevap["result"]["isError"]:
                raise RuntimeError(cevap["result"]["content"][0]["text"])
        return zirve_mb(s.pid)
    finally:
        s.stdin.close()
        s.wait()


def main() -> int:
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("vantorel")
    a.add_argument("--tekrar", type=int, default=5)
    g = a.parse_args()
    klasor = tempfile.mkdtemp(prefix="ormivast_bellek_kok_")
    dosya = os.path.join(klasor, "metin_2mb.txt")
    with open(dosya, "w", encoding="utf-8", newline="") as f:
        f.write(metin(AZAMI - 16))
    olcumler = [bir_olcum(g.vantorel, klasor, dosya) for _ in range(g.tekrar)]
    print("peak RSS after ten 2 MB reads: median {:.1f} MB (runs: {})".format(
        statistics.median(olcumler), ", ".join(f"{x:.1f}" for x in olcumler)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
