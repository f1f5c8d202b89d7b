#!/bin/sh
# Installs every Debian 12 package needed to build, run and test ZumliTV.
# Idempotent: packages already present are skipped.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config git ca-certificates ccache mold
qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
qt6-multimedia-dev qt6-tools-dev-tools libqt6opengl6-dev libqt6svg6
qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
qml6-module-qtquick-dialogs qml6-module-qtmultimedia qml6-module-qttest
qml6-module-qtqml qml6-module-qtquick-shapes
qt6-qpa-plugins libgl1-mesa-dri libegl1 libgl-dev libxcb1-dev
qcoro-qt6-dev qtkeychain-qt6-dev
libsqlite3-dev zlib1g-dev
libmpv-dev libvlc-dev libvlc-bin vlc-plugin-base
gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
ffmpeg xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools libsecret-1-dev
fonts-dejavu-core fontconfig
fonts-material-design-icons-iconfont
"

# One query for the whole list (one per package took seconds on a busy
# machine, at every start of the scripts that call this one).
# shellcheck disable=SC2086
installed=$(dpkg-query -W -f='${Package} ${Status}\n' $PACKAGES 2>/dev/null || true)
missing=""
for p in $PACKAGES; do
  case "
$installed
" in
  *"
$p install ok installed
"*) ;;
  *) missing="$missing $p" ;;
  esac
done

if [ -n "$missing" ]; then
  echo "install-deps: installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
else
  echo "install-deps: everything is present"
fi
