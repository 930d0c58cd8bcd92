// The device's data through the control's interface, as a host meets it: the data folder read when
// the control is made (what it refused, asked of DataRefusals), the files in use (DataFiles), and
// ReloadData between keys: an edited table taken, a spoilt one refused with the table in use kept,
// a removed one giving the built-in table back.
#include <stdlib.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "registration/identity.h"
#include "tests/varnock/varnock_library.h"

namespace orvane {
namespace {

using namespace registration;

class TextSink : public com::IValueSink {
 public:
  void Put(const char16_t* text, int32_t length) override { value = QString::fromUtf16(text, length); }
  QString value;
};

const char16_t* U16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// A row of zhong that begins with 钟, and a row of ai that repeats a character.
const char kEditedRow[] = "zhong\t钟中重种";
const char kSpoiltRow[] = "ai\t爱爱";

class DeviceData : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ORVANE_DATA", m_folder.path().toLocal8Bit().constData(), 1);
    // The tree's syllables.txt, in which a test puts rows of its own.
    m_syllables = ReadBuiltin();
    ASSERT_FALSE(m_syllables.isEmpty());
  }
  void TearDown() override {
    if (m_value) m_value->Release();
    if (m_dispatch) m_dispatch->Release();
    ::unsetenv("ORVANE_DATA");
  }

  // The table as the tree holds it.
  static QString ReadBuiltin() {
    QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/textentry/data/syllables.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // syllables.txt in the data folder with the row that begins as `row` does put in its place.
  QString WriteRow(const char* row) {
    QStringList rows = m_syllables.split(QLatin1Char('\n'));
    const QString replacement = QString::fromUtf8(row);
    const QString key = replacement.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t');
    for (QString& line : rows)
      if (line.startsWith(key)) line = replacement;
    const QString path = m_folder.filePath(QStringLiteral("syllables.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(rows.join(QLatin1Char('\n')).toUtf8());
    return path;
  }

  void MakeControl() {
    com::IClassFactory* factory = nullptr;
    ASSERT_EQ(testing::VarnockLibrary().getClassObject(&CLSID_OrvaneCtrl, &com::IID_IClassFactory,
                                                       reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IDispatch, reinterpret_cast<void**>(&m_dispatch)), S_OK);
    factory->Release();
    ASSERT_EQ(m_dispatch->QueryInterface(com::IID_IDispatchValue, reinterpret_cast<void**>(&m_value)), S_OK);
  }

  QString Text(int dispId) {
    TextSink sink;
    EXPECT_EQ(m_value->Call(dispId, nullptr, &sink), S_OK);
    return sink.value;
  }

  // The first candidates the device offers for "zhong", the composition cancelled after.
  QString Offered() {
    for (const char* key : {"Z", "H", "O", "N", "G"}) m_dispatch->Invoke(kDispIdSendKey, U16(QString::fromLatin1(key)));
    const QString status = Text(kDispIdStatusText);
    m_dispatch->Invoke(kDispIdSendKey, u"#");
    return status.section(QLatin1Char('|'), 1).left(6);
  }

  HRESULT Reload(QString* refusals) {
    TextSink sink;
    const HRESULT hr = m_value->Call(kDispIdReloadData, nullptr, &sink);
    *refusals = sink.value;
    return hr;
  }

  QTemporaryDir m_folder;
  QString m_syllables;
  com::IDispatchString* m_dispatch = nullptr;
  com::IDispatchValue* m_value = nullptr;
};

TEST_F(DeviceData, ReadAtStartAndAgainBetweenKeys) {
  const QString path = WriteRow(kEditedRow);
  MakeControl();
  EXPECT_EQ(Text(kDispIdDataRefusals), QString());
  EXPECT_TRUE(Text(kDispIdDataFiles).contains(QStringLiteral("syllables.txt: ") + path + QLatin1Char('\n')))
      << Text(kDispIdDataFiles).toStdString();
  m_dispatch->Invoke(kDispIdSendKey, u"@");
  EXPECT_EQ(Offered(), QStringLiteral("1钟 2中 "));

  WriteRow(kSpoiltRow);
  QString refusals;
  EXPECT_EQ(Reload(&refusals), S_FALSE);
  EXPECT_EQ(refusals, path + QStringLiteral(":2: '爱' (U+7231) twice in the row of 'ai'\n"));
  EXPECT_EQ(Text(kDispIdDataRefusals), refusals);
  EXPECT_EQ(Offered(), QStringLiteral("1钟 2中 "));  // the table in use stays

  QFile::remove(path);
  EXPECT_EQ(Reload(&refusals), S_OK);
  EXPECT_EQ(refusals, QString());
  EXPECT_EQ(Offered(), QStringLiteral("1中 2重 "));
  EXPECT_TRUE(Text(kDispIdDataFiles).contains(QStringLiteral("syllables.txt: built-in\n")));
}

TEST_F(DeviceData, AFileRefusedAtStartLeavesTheBuiltInTable) {
  const QString path = WriteRow(kSpoiltRow);
  MakeControl();
  EXPECT_EQ(Text(kDispIdDataRefusals), path + QStringLiteral(":2: '爱' (U+7231) twice in the row of 'ai'\n"));
  m_dispatch->Invoke(kDispIdSendKey, u"@");
  EXPECT_EQ(Offered(), QStringLiteral("1中 2重 "));
}

}  // namespace
}  // namespace orvane
