// The shared output buffer: every byte delivered once and in order, whether the system writes in place or on
// the writing thread, a failed write told exactly once, slow output kept in place, and nothing left behind
// by a flush or the end.
#include "platform/buffered_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn {
namespace {

// What a system was given to write, kept outside the output so that it can be read after the output's end.
struct Delivered {
  std::mutex lock;
  std::string bytes;
  int deliveries = 0;
  bool onAnotherThread = false;

  std::string Bytes() {
    std::lock_guard<std::mutex> guard(lock);
    return bytes;
  }
};

// Keeps what it is given; slow now and then, so the filling side runs ahead and has to wait.
class RecordingSink : public OutputSink {
 public:
  RecordingSink(Delivered& delivered, bool background, int failingDelivery = -1)
      : delivered_(delivered), background_(background), failingDelivery_(failingDelivery) {}

  bool IsCharacterDevice() override { return false; }
  void WriteError(std::string_view bytes) override {
    std::lock_guard<std::mutex> guard(delivered_.lock);
    delivered_.bytes += "<error:" + std::string(bytes) + ">";
  }
  bool Deliver(char* bytes, std::size_t count) override {
    std::lock_guard<std::mutex> guard(delivered_.lock);
    int number = delivered_.deliveries++;
    if (number % 4 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    delivered_.onAnotherThread = delivered_.onAnotherThread || std::this_thread::get_id() != owner_;
    if (number == failingDelivery_) return false;
    delivered_.bytes.append(bytes, count);
    return true;
  }
  bool DeliversInBackground() override { return background_; }

 private:
  Delivered& delivered_;
  bool background_;
  int failingDelivery_;
  std::thread::id owner_ = std::this_thread::get_id();
};

// The buffer over a recording sink, the sink first so that it outlives the buffer's last flush.
struct RecordingOutput {
  RecordingOutput(Delivered& delivered, bool background, int failingDelivery = -1)
      : sink(delivered, background, failingDelivery), output(sink) {}
  RecordingSink sink;
  BufferedOutput output;
};

// Megabytes compared without printing them when they differ: where they part, and the lengths.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  auto parted = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  return ::testing::AssertionFailure() << "got " << got.size() << " bytes, expected " << expected.size()
                                       << "; they part at byte " << (parted.first - got.begin());
}

// Writes about twenty buffers' worth through both ways in, and answers what should have arrived; `answers`
// gets every call's answer.
std::string WriteMany(ReportOutput& output, std::vector<bool>& answers) {
  std::string expected;
  for (int i = 0; expected.size() < 20 * kMaxReserve; ++i) {
    std::string text = std::to_string(i) + std::string(static_cast<std::size_t>(i % 700), static_cast<char>('a' + i % 26));
    if (i % 3 == 0) {
      std::span<char> room = output.Reserve(text.size());
      EXPECT_GE(room.size(), text.size());
      std::memcpy(room.data(), text.data(), text.size());
      answers.push_back(output.Commit(text.size()));
    } else {
      answers.push_back(output.Write(text));
    }
    expected += text;
  }
  answers.push_back(output.Flush());
  return expected;
}

TEST(BufferedOutput, EveryByteArrivesOnceAndInOrder) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "written on the writing thread" : "written in place");
    Delivered delivered;
    RecordingOutput recording(delivered, background);
    BufferedOutput& output = recording.output;
    std::vector<bool> answers;
    std::string expected = WriteMany(output, answers);
    // Flushed: all of it is there before anything else is written.
    EXPECT_TRUE(SameBytes(delivered.Bytes(), expected));
    EXPECT_EQ(std::count(answers.begin(), answers.end(), false), 0);
    EXPECT_EQ(delivered.onAnotherThread, background);

    output.Write("tail");
    output.WriteError("told");
    EXPECT_TRUE(SameBytes(delivered.Bytes(), expected + "tail<error:told>"));
  }
}

TEST(BufferedOutput, AFailedWriteIsToldExactlyOnce) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "written on the writing thread" : "written in place");
    Delivered delivered;
    RecordingOutput recording(delivered, background, /*failingDelivery=*/3);
    BufferedOutput& output = recording.output;
    std::vector<bool> answers;
    WriteMany(output, answers);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), false), 1);
    EXPECT_TRUE(output.Write("more"));
    EXPECT_TRUE(output.Flush());
  }
}

TEST(BufferedOutput, AFailureMetByAFlushAsideIsAnsweredNext) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "written on the writing thread" : "written in place");
    Delivered delivered;
    RecordingOutput recording(delivered, background, /*failingDelivery=*/0);
    BufferedOutput& output = recording.output;
    EXPECT_TRUE(output.Write("lost"));
    output.FlushAside();
    EXPECT_FALSE(output.Flush());
    EXPECT_TRUE(output.Flush());
  }
}

TEST(BufferedOutput, OutputThatComesSlowlyIsWrittenInPlace) {
  // A listing of many small files fills a buffer in tens of milliseconds: no thread is worth it there.
  Delivered delivered;
  RecordingOutput recording(delivered, true);
  BufferedOutput& output = recording.output;
  std::string expected;
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string load(kMaxReserve, static_cast<char>('a' + i));
    EXPECT_TRUE(output.Write(load));
    expected += load;
  }
  EXPECT_TRUE(output.Flush());
  EXPECT_TRUE(SameBytes(delivered.Bytes(), expected));
  EXPECT_FALSE(delivered.onAnotherThread);
}

TEST(BufferedOutput, WhatIsStillBufferedAtTheEndIsWritten) {
  Delivered delivered;
  std::string expected;
  {
    RecordingOutput recording(delivered, true);
    BufferedOutput& output = recording.output;
    std::vector<bool> answers;
    expected = WriteMany(output, answers);
    std::string last(kMaxReserve + 10, 'z');  // a full buffer handed over, and a part one behind it
    output.Write(last);
    expected += last;
  }  // no flush: the end of the output writes the rest
  EXPECT_TRUE(SameBytes(delivered.Bytes(), expected));
}

}  // namespace
}  // namespace vorn
