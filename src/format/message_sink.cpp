#include "format/message_sink.h"

namespace astrotab {

namespace {
MessageSink installedSink = nullptr;
}

void InstallMessageSink(MessageSink sink) { installedSink = sink; }

void EmitMessage(std::string_view record) {
  if (installedSink != nullptr) installedSink(record);
}

}  // namespace astrotab
