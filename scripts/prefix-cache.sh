# shellcheck shell=bash
# The cache in which a build of Debian's source packages keeps its prefix (scripts/sdl-audio.sh,
# scripts/windows-deps.sh), sourced by each. A prefix has a folder of its own, named by the hash
# of everything that decides what it holds; it is built in place (what was built there names
# the folder it was installed to) and marked complete last, so that a build cut short is started
# afresh. One build at a time: a second caller waits for the first and then finds its cache.

# cache_open ROOT KEY_INPUT: prints the prefix and ends the script when the cache is complete;
# else sets CACHE_PREFIX, where to install, and CACHE_WORK, a work folder of its own that goes
# when the script ends, and holds the cache's lock until then.
cache_open() {
  local root=$1 key
  CACHE_KEY_INPUT=$2
  key=$(printf '%s' "$CACHE_KEY_INPUT" | sha256sum | cut -c1-16)
  CACHE_DIR=$root/$key
  CACHE_PREFIX=$CACHE_DIR/prefix
  mkdir -p "$root"
  exec 9>"$root/lock"
  flock 9
  if [ -e "$CACHE_DIR/complete" ]; then
    echo "$CACHE_PREFIX"
    exit 0
  fi
  rm -rf "${CACHE_DIR:?}"
  mkdir -p "$CACHE_PREFIX"
  rm -rf "$root"/work.*
  CACHE_WORK=$(mktemp -d "$root/work.XXXXXX")
  trap 'rm -rf "$CACHE_WORK"' EXIT
}

# cache_fetch SOURCE[=VERSION]...: Debian's source packages, unpacked in CACHE_WORK; the end of
# apt-get's log, and the script's end, when they cannot be had.
cache_fetch() {
  (cd "$CACHE_WORK" && apt-get source "$@" >fetch.log 2>&1) || {
    tail -n 20 "$CACHE_WORK/fetch.log" >&2
    exit 1
  }
}

# cache_source NAME: the folder the source package NAME was unpacked in.
cache_source() { find "$CACHE_WORK" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

# cache_close: marks the prefix complete and prints it.
cache_close() {
  printf '%s\n' "$CACHE_KEY_INPUT" >"$CACHE_DIR/key"
  date -u +%FT%TZ >"$CACHE_DIR/complete"
  echo "$CACHE_PREFIX"
}
