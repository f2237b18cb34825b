#!/usr/bin/env bash
# Proves the README's two commands on a new machine: makes a clean Debian 12 (bookworm) root
# with debootstrap, clones this repository into it, and runs scripts/run.sh and then
# scripts/test.sh there under chroot, as root, without a display. Not part of CI; needs root
# and the network. The Debian mirror is $KORVANE_DEBIAN_MIRROR, else the one this machine's
# apt sources name for bookworm. KORVANE_FRESH_KEEP=1 keeps the root for a look afterwards.
set -euo pipefail

readonly Suite=bookworm
KORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check: run this as root (debootstrap and chroot need it)" >&2
  exit 2
fi

# The first mirror that the apt sources (one-line or deb822 form) give for the suite.
system_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v suite="$Suite" '$1 == "deb" && $0 !~ /^[ \t]*#/ {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Stanzas are separated by blank lines; take URIs of a stanza whose Suites hold the suite.
    awk -v suite="$Suite" 'BEGIN { RS = ""; FS = "\n" } {
        uri = ""; match_suite = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { split($i, f, /[ \t]+/); uri = f[2] }
          if ($i ~ /^Suites:/) { n = split($i, f, /[ \t]+/); for (j = 2; j <= n; j++) if (f[j] == suite) match_suite = 1 }
        }
        if (uri != "" && match_suite) { print uri; exit } }' "$file"
  done
}

mirror="${KORVANE_DEBIAN_MIRROR:-$(system_mirror | head -n 1)}"
if [ -z "$mirror" ]; then
  echo "fresh-check: no $Suite mirror in the apt sources; set KORVANE_DEBIAN_MIRROR" >&2
  exit 2
fi

if ! command -v debootstrap >/dev/null 2>&1; then
  echo "Installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
    --no-install-recommends debootstrap >/dev/null
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/korvane-fresh.XXXXXX")
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "${KORVANE_FRESH_KEEP:-0}" = 1 ]; then
    echo "fresh-check: the root stays in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

start=$(date +%s)
elapsed() { echo "$(( $(date +%s) - start )) s"; }

echo "fresh-check: debootstrap $Suite from $mirror into $root"
debootstrap --variant=minbase "$Suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -n 20 "$root.debootstrap.log"
  echo "fresh-check: FAIL (debootstrap) after $(elapsed)"
  exit 1
}
rm -f "$root.debootstrap.log"

# The repository as committed: a clone, never the working tree with its builds.
commit=$(git -C "$KORVANE_ROOT" rev-parse HEAD)
git clone -q --no-hardlinks "$KORVANE_ROOT" "$root/root/korvane-map"
git -C "$root/root/korvane-map" checkout -q "$commit"

for fs in proc sys dev dev/pts; do
  case "$fs" in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sysfs "$root/sys" ;;
    dev) mount --bind /dev "$root/dev" ;;
    dev/pts) mount -t devpts devpts "$root/dev/pts" ;;
  esac
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"

run_in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/korvane-map && $1"
}

status=0
echo "fresh-check: scripts/run.sh (no display: the headless preview)"
run_in_root "bash scripts/run.sh" || status=$?
if [ "$status" -eq 0 ]; then
  echo "fresh-check: scripts/test.sh"
  run_in_root "bash scripts/test.sh" || status=$?
fi
if [ "$status" -eq 0 ]; then
  echo "fresh-check: PASS for $commit in $(elapsed)"
else
  echo "fresh-check: FAIL (status $status) for $commit after $(elapsed)"
fi
exit "$status"
