#!/usr/bin/python3
"""Writes the subnet calculator's arithmetic fixtures from Python's ipaddress
module: network figures (networks.txt) and IPv6 text forms (v6_text.txt).
Only what the two agree on is taken from Python: the arithmetic and the
compressed and expanded text. Python rejects leading-zero octets and accepts
scope suffixes, so the inputs here have neither.

    /usr/bin/python3 tests/data/subnet/generate_expected.py          # rewrite
    /usr/bin/python3 tests/data/subnet/generate_expected.py --check  # compare only
"""
import ipaddress
import os
import sys

NETWORKS = [
    "192.168.1.130/26", "10.1.2.3/8", "192.168.1.1/30", "10.0.0.1/31", "10.1.2.3/32", "0.0.0.0/0",
    "172.16.5.4/12", "100.64.3.7/10", "203.0.113.77/27", "255.255.255.255/1", "8.8.8.8/16",
    "2001:db8::/32", "2001:db8::1/128", "::/0", "fe80::1:2:3:4/64", "2001:db8:abcd:12::9/56",
    "ff02::1/8", "2001:db8::/127", "64:ff9b::c000:221/96", "fd00:1234:5678::/48",
]

ADDRESSES = [
    "::", "::1", "1::", "2001:db8:0:0:0:0:0:1", "2001:db8:0:1:1:1:1:1", "2001:db8:0:0:1:0:0:1",
    "1:0:0:1:0:0:1:1", "fe80:0:0:0:1:0:0:0", "1:0:0:1:0:0:0:1", "1:0:1:0:1:0:1:0", "2001:0DB8:00AB::",
    "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "0:0:0:0:0:0:0:ffff", "abcd:ef01:2345:6789:abcd:ef01:2345:6789",
    "0:1:0:0:0:0:0:0", "0:0:0:0:0:0:1:0", "1:2:3:4:5:6:7:0",
]

HERE = os.path.dirname(os.path.abspath(__file__))


def network_lines():
    out = ["# input<TAB>network<TAB>last<TAB>netmask<TAB>wildcard<TAB>total<TAB>reverse DNS of the address"]
    for text in NETWORKS:
        interface = ipaddress.ip_interface(text)
        net = interface.network
        out.append("\t".join([
            text,
            str(net.network_address),
            str(net.broadcast_address),
            str(net.netmask),
            str(net.hostmask),
            "{:,}".format(net.num_addresses),
            interface.ip.reverse_pointer,
        ]))
    return "\n".join(out) + "\n"


def address_lines():
    out = ["# input<TAB>compressed<TAB>exploded"]
    for text in ADDRESSES:
        address = ipaddress.IPv6Address(text)
        out.append("\t".join([text, address.compressed, address.exploded]))
    return "\n".join(out) + "\n"


def main():
    files = {"networks.txt": network_lines(), "v6_text.txt": address_lines()}
    status = 0
    for name, text in files.items():
        path = os.path.join(HERE, name)
        if "--check" in sys.argv:
            with open(path) as handle:
                if handle.read() != text:
                    print(name + " is out of date")
                    status = 1
        else:
            with open(path, "w") as handle:
                handle.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
