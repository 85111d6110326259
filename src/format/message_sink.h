#pragma once
// The engine never writes to the screen: it hands its few messages (records,
// carriage control first) to a sink that the program installs. With no sink
// installed the messages are dropped.

#include <string_view>

namespace astrotab {

using MessageSink = void (*)(std::string_view record);

void InstallMessageSink(MessageSink sink);
void EmitMessage(std::string_view record);

}  // namespace astrotab
