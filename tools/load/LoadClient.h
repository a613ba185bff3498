#pragma once

#include "domain/SignedInUser.h"
#include "load/LoadLedger.h"
#include "load/LoadPlan.h"
#include "load/LoadPrompt.h"
#include "load/SharedKeys.h"

#include <QElapsedTimer>
#include <functional>
#include <random>

class DataSet;
class TTrainingDataModule;

// One workstation of a load run: its own connection and its own data layer, made and used in
// the thread that runs it, doing a seeded random mix of operations through the data layer the
// way a user's actions do, and writing down in its ledger what it committed and how each
// operation ended.
class LoadClient {
public:
    LoadClient(int index, const LoadPlan& plan, LoadKeys& keys, const QElapsedTimer& runClock);

    // Runs every operation (or until the plan's time is up). Never throws: a failure to open the
    // connection or the data layer is one failed operation.
    void run();
    const LoadLedger& ledger() const { return ledger_; }

    // The user a client signs in as: every right, except that some clients may only update
    // courses and some only update events, so that the rights refuse some of their changes.
    static SignedInUser userFor(int index);

private:
    OperationKind draw();
    void perform(OperationKind kind, int op);
    Outcome store(const std::function<void()>& change, const std::function<bool()>& kept,
                  const std::function<void()>& letGo);
    void think();
    QString token(int op, int part = 0) const;

    // The value of `column` of one of the `hot` latest keys, replaced by a new token.
    Outcome editValue(DataSet& table, SharedKeys& keys, int hot, const QString& column, int op);
    // One of the `hot` latest keys deleted with what it takes along; the tracked column's
    // value (or "present") is what the client saw before.
    Outcome deleteRow(DataSet& table, SharedKeys& keys, int hot, const QString& trackedColumn);
    Outcome insertMaster(DataSet& table, SharedKeys& keys, const QString& key, const QString& trackedColumn,
                         const QString& tracked, const std::function<void()>& fill);
    Outcome insertEvent(int op);
    Outcome addDetail(DataSet& detail, const QString& tokenColumn, const QVariant& token,
                      const std::function<void()>& fill);
    Outcome addTrainee(int op);
    Outcome insertCourse(int op);
    Outcome search();
    Outcome changeRight();
    Outcome insertUser(int op);
    Outcome deleteUser();

    int index_;
    const LoadPlan& plan_;
    LoadKeys& keys_;
    const QElapsedTimer& runClock_;
    std::mt19937_64 random_;
    LoadLedger ledger_;
    LoadPrompt prompt_;
    TTrainingDataModule* dm_ = nullptr; // lives in run()
    QString failure_;                   // why the last change ended Other
    qint64 thoughtNs_ = 0;              // of the current operation, left out of its time
    int inserted_ = 0;                  // numbers this client's own keys
};
