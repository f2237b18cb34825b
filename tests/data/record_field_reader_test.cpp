// The record field reader: field ends, quote state, line-end look-ahead, end of file.
#include "data/record_field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_test_files.h"

namespace {

std::vector<std::string> AllFields(RecordFieldReader& reader) {
  std::vector<std::string> fields;
  std::string text;
  while (reader.NextField(text)) fields.push_back(text);
  return fields;
}

std::vector<std::string> FieldsOf(std::string_view bytes) {
  RecordFieldReader reader;
  reader.OpenMemory(bytes);
  return AllFields(reader);
}

struct SplitCase {
  std::string bytes;
  std::vector<std::string> fields;
};

TEST(RecordFieldReader, CutsFieldsAtEachKindOfEnd) {
  using std::string_literals::operator""s;
  const SplitCase cases[] = {
      {"a,b,c\r\n", {"a", "b", "c"}},
      {"a,,b\r\n", {"a", "", "b"}},
      {"a,b,\r\n", {"a", "b", ""}},                        // trailing comma: one field more
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},                   // an empty line is one empty field
      {"\"x,y\",z\r\n", {"\"x,y\"", "z"}},                  // quotes and inner comma kept
      {"a\nb\r\n", {"a", "b"}},                             // LF alone ends like CR LF
      {"a\rb", {"a", "b"}},                                 // CR alone: next byte starts a field
      {"a\r", {"a"}},                                       // CR as the last byte
      {"a\r\r\nb", {"a", "", "b"}},
      {"  a ,\tb\t\r\n", {"a ", "b\t"}},                    // blanks skipped before, kept after
      {"ab", {"ab"}},                                       // cut off by the end of the file
      {"a,b"s + '\0' + "c", {"a", "b", "c"}},               // a zero byte ends a field
      {"\"a\r\nb\"", {"\"a", "b\""}},                        // CR ends a field even inside quotes
      {"\"a,b", {"\"a,b"}},                                 // unclosed quote runs to the end
      {"a\"b,c\"d,e", {"a\"b,c\"d", "e"}},                  // a quote mid-field switches too
      {"", {}},
      {"   \t", {}},
      {"a,   ", {"a"}},                                     // trailing blanks are not a field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldsOf(c.bytes), c.fields) << "bytes: [" << c.bytes << "]";
  }
}

TEST(RecordFieldReader, EndOfDataLeavesTheCallersTextAsItWas) {
  RecordFieldReader reader;
  reader.OpenMemory("7,\r\n  ");
  std::string text = "before";
  ASSERT_EQ(reader.NextField(text), 1);
  EXPECT_EQ(text, "7");
  ASSERT_EQ(reader.NextField(text), 1);
  EXPECT_EQ(text, "");
  text = "kept";
  EXPECT_EQ(reader.NextField(text), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(reader.NextField(text), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(RecordFieldReader, ReadsFilesAcrossChunkBoundaries) {
  // A CR at the last byte of one read and its LF at the first of the next must still
  // count as one line end; a field longer than a read must come back whole.
  ScratchFolder folder;
  const std::string filler(64 * 1024 - 1, 'x');
  const std::string longField(200000, 'y');
  const auto path = folder.Write("fields.csv", filler + "\r\n" + longField + ",z");
  RecordFieldReader reader;
  ASSERT_EQ(reader.OpenFile(path), 1);
  EXPECT_EQ(AllFields(reader), (std::vector<std::string>{filler, longField, "z"}));
  EXPECT_FALSE(reader.ReadFailed());
  reader.CloseFile();
}

TEST(RecordFieldReader, MissingFileDoesNotOpen) {
  ScratchFolder folder;
  RecordFieldReader reader;
  EXPECT_EQ(reader.OpenFile(folder.Path() / "absent.csv"), 0);
  std::string text = "kept";
  EXPECT_EQ(reader.NextField(text), 0);
  EXPECT_EQ(text, "kept");
}

TEST(RecordFieldReader, FailedReadLeavesTheTextAndIsReported) {
  ScratchFolder folder;  // reading a folder as a file fails on its first read
  RecordFieldReader reader;
  ASSERT_EQ(reader.OpenFile(folder.Path()), 1);
  std::string text = "kept";
  EXPECT_EQ(reader.NextField(text), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(reader.ReadFailed());
}

}  // namespace
