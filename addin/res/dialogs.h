// The add-in's dialog templates, kept in code as its string table is: each is built once into the
// platform's classic in-memory layout (texts GBK here, stored as the display shows them).
#pragma once

#include "platform/ctl/ctlconst.h"

// Template ids.
constexpr UINT kDlgNotice = 4056;        // notice box
constexpr UINT kDlgTransferPwd = 6086;   // "确认密码"
constexpr UINT kDlgNormalPwd = 6090;     // "普通账户密码"
constexpr UINT kDlgOptionOrder = 4013;   // the option order window's page
constexpr UINT kDlgOpenOrder = 4042;     // the open-position order page
constexpr UINT kDlgCancelOrder = 4005;   // the order cancel page
constexpr UINT kDlgCloseOrder = 6093;    // the close-position order page
constexpr UINT kDlgExercise = 4002;      // the exercise order page
constexpr UINT kDlgQuery = 4011;         // the query page
constexpr UINT kDlgTransfer = 6082;      // the bank transfer page
constexpr UINT kDlgTransferJournal = 6087;  // the bank transfer page with its records
constexpr UINT kDlgChosenClose = 4001;   // the close page of a chosen position
constexpr UINT kDlgCoveredOpen = 4006;   // the covered-call open page
constexpr UINT kDlgQuickOrder = 4017;
constexpr UINT kDlgCoverLock = 4008;     // lock or unlock of the covered underlying
constexpr UINT kDlgCoverLockMode = 4029; // the same with its mode combo
constexpr UINT kDlgUnderlyingOpen = 6092; // the open page that starts from the underlying
constexpr UINT kDlgExerciseSettings = 4040;  // the automatic-exercise settings page
constexpr UINT kDlgAssets = 4044;        // funds, risk and positions
constexpr UINT kDlgTransferRecords = 4030;  // the transfer form over the transfer records
constexpr UINT kDlgAssetsOneBroker = 6088;  // the same in one broker's layout
constexpr UINT kDlgRiskNotices = 6084;   // the account's risk notices
constexpr UINT kDlgExerciseSettingsWbp = 4047;  // the second settings page: one form
constexpr UINT kDlgAgreements = 6085;    // an exercise agreement signed or cancelled
constexpr UINT kDlgAgreementText = 4059; // the automatic-exercise agreement, read and signed
constexpr UINT kDlgSetReminders = 6083;  // the option reminders in the settings tree
constexpr UINT kDlgSetQuickOrder = 4018;  // the quick order's rows in the settings tree
constexpr UINT kDlgAccountTransfer = 4010;  // money between the option and securities accounts    // "快速下单"

// The template of an add-in dialog; null for an id the add-in has none of.
LPCDLGTEMPLATE AddinDialogTemplate(UINT id);
