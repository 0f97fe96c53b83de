#pragma once

#include "framework/boot/BootTask.h"

/// Declares a step without state, which is timed and logged under `name`. Its work is `RunInternalAsync`.
#define QM_BOOT_STEP(Class, name)                   \
    class Class final : public SequentialBootTask { \
    public:                                         \
        std::string TaskName() const override {     \
            return name;                            \
        }                                           \
                                                    \
    private:                                        \
        Task<bool> RunInternalAsync() override;     \
    }

/// Declares one that is neither timed nor logged. Its work is `RunAsync`.
#define QM_PLAIN_BOOT_STEP(Class)                    \
    class Class final : public ISequentialBootTask { \
    public:                                          \
        std::string TaskName() const override {      \
            return #Class;                           \
        }                                            \
        Task<bool> RunAsync() override;              \
    }
