#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <random>

// Keys of rows every client works on, shared between the clients' threads. Clients draw from
// the most recent ones, so that they often meet on the same rows.
class SharedKeys {
public:
    explicit SharedKeys(QStringList keys = {}) : keys_(std::move(keys)) {}

    void add(const QString& key) {
        QMutexLocker lock(&mutex_);
        keys_ << key;
    }
    // One of the `recent` last keys; empty when there are none.
    QString pick(std::mt19937_64& random, int recent) const {
        QMutexLocker lock(&mutex_);
        if (keys_.isEmpty())
            return {};
        const int from = std::max(0, int(keys_.size()) - recent);
        std::uniform_int_distribution<int> index(from, int(keys_.size()) - 1);
        return keys_.at(index(random));
    }

private:
    mutable QMutex mutex_;
    QStringList keys_;
};

// The rows the clients share.
struct LoadKeys {
    SharedKeys events;
    SharedKeys courses;
    SharedKeys staff; // users whose rights are changed
    SharedKeys users; // users the clients made, and delete again
    QStringList employees;
    QStringList instructors;
    QStringList resources;
};
