#!/usr/bin/env bash
# The layering check on a small tree with one include of every kind it must
# refuse and several it must let through: it names exactly the wrong ones, in
# order, and fails.
set -uo pipefail
here=$(dirname "$0")
actual=$("$here/check_layers.sh" "$here/fixture")
status=$?
expected='bridge/Upward.h:3: includes <QString>: bridge is built without Qt
bridge/Upward.h:4: includes "gui/services/Notices.h": bridge may not use gui/services
bridge/Upward.h:5: includes "cmd/sptctl/Json.h": bridge may not use cmd
core/link/Upward.h:3: includes "core/protocol/CommandSet.h": core/link may not use core/protocol
core/link/Upward.h:4: includes <QString>: core/link is built without Qt
core/network/Down.h:6: includes "bridge/TopicMap.h": core/network may not use bridge
extra/Stray.h: the folder extra has no place in the layers
gui/network/Upward.cpp:3: includes "gui/app/SptCommApp.h": gui/network may not use gui/app
gui/network/Upward.cpp:4: includes "sim/Bus.h": gui/network may not use sim
gui/services/Upward.h:3: includes "gui/widgets/Plot.h": gui/services may not use gui/widgets
sim/Qt.h:3: includes <QtCore/QByteArray>: sim is built without Qt
sim/Qt.h:4: includes "gui/services/Notices.h": sim may not use gui/services'
if [[ $status -ne 1 || $actual != "$expected" ]]; then
    echo "exit status $status, expected 1"
    diff <(echo "$expected") <(echo "$actual")
    exit 1
fi
echo "The check refuses each wrong include and nothing else."
