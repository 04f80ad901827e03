#pragma once
// What a report screen's test starts from: fresh settings holding the plant month April
// 2024 in the plant year from April 2024 and the built-in "PDF" printer; a message the
// test did not take fails it.
#include "TestEnv.h"

#include "common/RegistryUtility.h"

#include <gtest/gtest.h>

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
        PutKeyValue("プラント管理プリンタ", "PDF\tA4\t");
    }

    void TearDown() override
    {
        for (const TestEnv::Shown &m : TestEnv::TakeMessages())
            ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
    }
};
