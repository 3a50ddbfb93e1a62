# Shared by test.sh and run.sh: the Debian packages the build and the programs need.
VERTA_PACKAGES=(cmake ninja-build g++ ccache pkg-config libgtest-dev liblapacke-dev liblapack-dev libblas-dev
  libfreetype-dev libfontconfig1-dev fonts-ipafont libcairo2-dev libsdl2-dev libpng-dev
  xvfb xdotool libpoppler-cpp-dev poppler-utils libeigen3-dev mold libxxhash-dev)

verta_install_packages() {
  # One query for all: a start with everything installed spawns no process per package.
  local installed missing=() p
  installed=$(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${VERTA_PACKAGES[@]}" 2>/dev/null || true)
  for p in "${VERTA_PACKAGES[@]}"; do
    [[ $'\n'"$installed"$'\n' == *$'\n'"ii $p"$'\n'* ]] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ccache (the build's compiler launcher when installed) hashes the paths below the checkout
# relative to it, and not the build folder, so a build in another clone of the project reuses
# what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

# Installs what is needed and builds the release configuration (no tests, no sanitizers) in
# the folder VERTA_RUN_BUILD names (default build/release). run.sh and
# demo.sh build the programs they run so.
verta_build_release() {
  verta_install_packages
  local build=${VERTA_RUN_BUILD:-build/release}
  # A configured folder reconfigures itself when a CMake file changes: configure only once.
  [ -f "$build/build.ninja" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTA_SANITIZE=OFF -DVERTA_TESTS=OFF
  cmake --build "$build"
}
