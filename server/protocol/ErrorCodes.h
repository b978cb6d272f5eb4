#pragma once

// The "error_code" values of refused requests.
enum class ErrorCode : int {
    MalformedRequest = 1001, // not a JSON object, or no method
    RequestTooLarge = 1002,
    RequestTimeout = 1003, // the request did not arrive in time
    UnknownMethod = 1004,
    InvalidValue = 1005, // a key missing or of the wrong kind
    DeskNotFound = 1007,
    AccessDenied = 1010, // API login or key not accepted
    DeviceNotRegistered = 1011,
    DeviceTaken = 1012, // the device is registered under another API login
    LoginFailed = 1020,
    UnknownUser = 1021,
    LoginLocked = 1022,     // too many wrong codes for the user from this device: wait
    ManagerRequired = 1023, // the user may not do this
    DeskClosed = 1030,
    DeskEmpty = 1031,
    ItemNotFound = 1032,
    TooManyLines = 1033, // more items or desk discounts than a desk may hold
    DeskChanged = 1040,  // the desk changed since the revision the sender showed
    OrderNotCancellable = 1041,
    OrderNotFound = 1042,
    PaymentMismatch = 1043, // the parts of a payment do not add up to the order's total
    StockItemNotFound = 1050,
    DatabaseDisplaced = 1098, // the database file is not at its path: writes are refused
    InternalError = 1099,
};
