#!/usr/bin/env bash
# Plays a PCM WAV through the editor's player on a private PulseAudio server with a null sink,
# and checks that it played for its length. Usage: sound_on_null_sink.sh APP_RECOVERY_TESTS
set -u
tests="$1"
if ! command -v pulseaudio >/dev/null; then
    echo "SKIPPED: pulseaudio is not installed (scripts/deps lists it)"
    exit 77
fi
dir="$(mktemp -d)"
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
# Everything of the server stays in the temporary folder.
HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --log-target=stderr \
    -L "module-null-sink sink_name=null" \
    -L "module-native-protocol-unix socket=$dir/pulse.sock auth-anonymous=1" \
    2>"$dir/pulseaudio.log" &
pid=$!
export PULSE_SERVER="unix:$dir/pulse.sock"
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.2
done
if ! pactl info >/dev/null 2>&1; then
    echo "FAILED: the sound server did not start:"
    cat "$dir/pulseaudio.log"
    exit 1
fi
out="$(QT_QPA_PLATFORM=offscreen "$tests" soundPlaysForItsLength 2>&1)"
echo "$out"
grep -q "PASS   : RecoveryAndSoundTests::soundPlaysForItsLength()" <<<"$out"
